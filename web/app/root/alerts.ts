// Failures the user must see. Inside the desktop window the page's alert is a native
// message dialog that returns at once. A failing alert is logged, never thrown.

export const ALERTS = {
  addFiles: "Unable to add files. Please check file permissions.",
  deleteNodes: "Failed to delete nodes",
  renameNode: "Unable to rename node",
  openFolder: "Unable to open folder",
  newProjectGrid: "The project was created, but its grid setting could not be stored.",
} as const;

type FileAction = "open" | "reveal";

// Refusals of the window's own rules, known by their wording, in the user's words. They never
// show the rule's internal names.
const REFUSALS: readonly { pattern: RegExp; words: Record<FileAction, string> }[] = [
  {
    pattern: /forbidden path|outside the allowed scope/i,
    words: {
      open: "Files outside your home folder cannot be opened from the map.",
      reveal: "Files outside your home folder cannot be shown from the map.",
    },
  },
  {
    pattern: /not in the capabilities of window|is not available in this application/i,
    words: {
      open: "This window is not allowed to open files.",
      reveal: "This window is not allowed to show files in their folder.",
    },
  },
  {
    pattern: /NUL byte/,
    words: {
      open: "Its path holds a character that no file path may hold.",
      reveal: "Its path holds a character that no file path may hold.",
    },
  },
];

function sentence(text: string): string {
  const trimmed = text.trim();
  if (trimmed === "") return "The reason is unknown.";
  const first = trimmed.charAt(0).toUpperCase() + trimmed.slice(1);
  return /[.!?]$/.test(first) ? first : `${first}.`;
}

/**
 * Why a file could not be opened or shown, in plain words: a refusal of the window's rules
 * says what is not allowed; any other reason drops the path the headline already names.
 */
export function fileActionReason(action: FileAction, filePath: string, reason: string): string {
  const refusal = REFUSALS.find(({ pattern }) => pattern.test(reason));
  if (refusal) return refusal.words[action];
  const echo = `Failed to ${action} ${filePath}: `;
  return sentence(reason.startsWith(echo) ? reason.slice(echo.length) : reason);
}

/** The file's name and the reason, for a file that is there but could not be opened or shown. */
export function fileActionFailedText(action: FileAction, node: { fileName: string; filePath: string }, reason: string): string {
  const what = action === "open" ? `Unable to open "${node.fileName}".` : `Unable to show "${node.fileName}" in its folder.`;
  return `${what}\n${fileActionReason(action, node.filePath, reason)}`;
}

export function showAlert(text: string): void {
  try {
    window.alert(text);
  } catch (error) {
    console.error("[app] alert failed", text, error);
  }
}
