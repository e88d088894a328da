// Tells the user, once per page, that the database file is damaged: which file, what the
// store answered, and what they can do. The native side keeps the file as it is and
// refuses every change to it; this module never touches the file either.

import { path } from "../plugins";
import { showAlert } from "./alerts";

// SQLite's own texts for a file that is not a sound database (its codes SQLITE_CORRUPT
// and SQLITE_NOTADB), which the store's error texts end with.
const DAMAGE_TEXTS = ["database disk image is malformed", "malformed database schema", "file is not a database"];

export function isDatabaseDamage(error: unknown): error is string {
  return typeof error === "string" && DAMAGE_TEXTS.some((text) => error.includes(text));
}

export function damagedDatabaseText(file: string, error: string): string {
  return (
    `The database file ${file} is damaged: ${error}\n\n` +
    "Corvanta keeps the file as it is and saves no changes to it. " +
    "Quit Corvanta and keep a copy of the file; then restore it from a backup, " +
    "or move it elsewhere so that Corvanta starts with a new, empty database."
  );
}

/** Where the native side keeps its database: the per-user data folder's "corvanta/corvanta.db". */
async function databaseFile(): Promise<string> {
  try {
    return await path.join(await path.resolveDirectory("Data"), "corvanta", "corvanta.db");
  } catch (error) {
    console.error("[projects] database file not resolved", error);
    return "corvanta.db in the application's data folder";
  }
}

let shown = false;
let shownText: string | null = null;

/** Shows the alert for a damage the first time one is reported; other failures are left to the caller. */
export async function reportDatabaseDamage(error: unknown): Promise<void> {
  if (shown || !isDatabaseDamage(error)) return;
  shown = true;
  shownText = damagedDatabaseText(await databaseFile(), error);
  showAlert(shownText);
}

/** The text the alert showed, if one was shown; the native dialog's own text cannot be read back. */
export function shownDatabaseDamage(): string | null {
  return shownText;
}

/** For tests: the next damage is shown again. */
export function resetDatabaseDamageReport(): void {
  shown = false;
  shownText = null;
}
