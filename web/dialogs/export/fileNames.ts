// The file names an export suggests in the save dialog. A project's name becomes a file
// name only through `replaceUnsafeNameCharacters`, so it can never reach into a folder or
// hold a character a file system refuses; every suggested name goes through it.

// Backslash, slash, colon, asterisk, question mark, double quote, less-than, greater-than
// and vertical bar.
const UNSAFE_NAME_CHARACTERS = /[\\/:*?"<>|]/g;

/** The name with each of the nine characters file systems refuse replaced by "_". */
export function replaceUnsafeNameCharacters(name: string): string {
  return name.replace(UNSAFE_NAME_CHARACTERS, "_");
}

export type ExportFormat = "pdf" | "png" | "svg";

const baseName = (projectName: string) => replaceUnsafeNameCharacters(projectName || "canvas");

/** "Case 12.png" for a picture of the project "Case 12"; "canvas.png" without a name. */
export function exportFileName(projectName: string, format: ExportFormat): string {
  return `${baseName(projectName)}.${format}`;
}

/** "Case 12-report.pdf" for the report of the project "Case 12". */
export function reportFileName(projectName: string): string {
  return `${baseName(projectName)}-report.pdf`;
}
