// Failures the user must see. Inside the desktop window the page's alert is a native
// message dialog that returns at once.

export const ALERTS = {
  addFiles: "Unable to add files. Please check file permissions.",
  deleteNodes: "Failed to delete nodes",
  renameNode: "Unable to rename node",
  openFolder: "Unable to open folder",
} as const;

export function showAlert(text: string): void {
  try {
    window.alert(text);
  } catch (error) {
    console.error("[app] alert failed", text, error);
  }
}
