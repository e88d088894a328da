// The rename field confirms at most once: Enter renames and closes, and the blur that
// follows the close must never rename a second time.

export interface RenameSession {
  /** The trimmed name to rename to, once; null for an empty text or after the session ended. */
  commit(text: string): string | null;
  /** Ends the session without renaming (Escape). */
  cancel(): void;
  readonly done: boolean;
}

export function createRenameSession(): RenameSession {
  let done = false;
  return {
    commit(text) {
      if (done) return null;
      done = true;
      const name = text.trim();
      return name === "" ? null : name;
    },
    cancel() {
      done = true;
    },
    get done() {
      return done;
    },
  };
}
