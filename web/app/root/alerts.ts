// Failures the user must see. Inside the desktop window the page's alert is a native
// message dialog that returns at once. A failing alert is logged, never thrown.

export const ALERTS = {
  addFiles: "Unable to add files. Please check file permissions.",
  deleteNodes: "Failed to delete nodes",
  renameNode: "Unable to rename node",
  openFolder: "Unable to open folder",
  newProjectGrid: "The project was created, but its grid setting could not be stored.",
} as const;

/** The file's name and the reason, for a file that is there but could not be opened or shown. */
export function fileActionFailedText(action: "open" | "reveal", fileName: string, reason: string): string {
  const what = action === "open" ? `Unable to open "${fileName}".` : `Unable to show "${fileName}" in its folder.`;
  return `${what}\n${reason}`;
}

export function showAlert(text: string): void {
  try {
    window.alert(text);
  } catch (error) {
    console.error("[app] alert failed", text, error);
  }
}
