// Names for the project file and for an imported project: the export's file name, the
// imported project's unique name and the folder its files are restored into. Plain text
// rules only; a folder name made here never climbs out of the folder it is joined to.

import { replaceUnsafeNameCharacters } from "../export/fileNames";

export const IMPORTED_PROJECT_NAME = "Imported Project";

/** The suggested name of the project file: "<name>.corvanta", "project.corvanta" for no name. */
export function projectFileName(projectName: string): string {
  const trimmed = projectName.trim();
  return `${trimmed === "" ? "project" : replaceUnsafeNameCharacters(trimmed)}.corvanta`;
}

export function sanitizeProjectName(name: string): string {
  const cleaned = replaceUnsafeNameCharacters(name).trim();
  return cleaned === "" ? IMPORTED_PROJECT_NAME : cleaned;
}

/** The name itself, or the first of "<name> (Imported)", "<name> (Imported 2)", … no project has. */
export function uniqueImportedName(name: string, existingNames: readonly string[]): string {
  const taken = new Set(existingNames);
  if (!taken.has(name)) return name;
  let candidate = `${name} (Imported)`;
  for (let counter = 2; taken.has(candidate); counter++) candidate = `${name} (Imported ${counter})`;
  return candidate;
}

/**
 * The folder name for a project name: cleaned like the name, and "Imported Project" when the
 * cleaned form would name the folder itself, its parent, or hold a NUL.
 */
export function importFolderName(projectName: string): string {
  const cleaned = sanitizeProjectName(projectName);
  if (cleaned === "." || cleaned === ".." || cleaned.includes("\0")) return IMPORTED_PROJECT_NAME;
  return cleaned;
}

/** "<name>", then "<name> (2)", "<name> (3)", … for a folder whose name is taken. */
export function numberedFolderName(name: string, attempt: number): string {
  return attempt === 1 ? name : `${name} (${attempt})`;
}
