// A preference write that failed keeps its new value on screen for the run; the user is
// told nothing, the console is.

export function logUnstored(write: Promise<unknown>): void {
  write.catch((error) => console.error("[preferences] preference not stored", error));
}
