// The undo history: up to 50 entries to undo, and the entries undone since the last push.

import { create } from "zustand";
import type { UndoEntry } from "../history/entries";
import { historyIds } from "../history/idMap";
import type { Id } from "../types";

export const HISTORY_LIMIT = 50;

export interface HistoryState {
  past: UndoEntry[];
  future: UndoEntry[];
  canUndo: boolean;
  canRedo: boolean;
  lastAction: string | null;
  push(entry: UndoEntry): void;
  undo(): Promise<void>;
  redo(): Promise<void>;
  /** A relationship was deleted without an undo step: the entries about it leave both lists. */
  forgetRelationship(id: Id): void;
  clear(): void;
}

// Undo and redo run one at a time: a request made while one runs waits for it, so a quick
// double Ctrl+Z undoes two entries and never the same entry twice.
let running: Promise<void> = Promise.resolve();

// What happened to the lists while the running step awaited its entry.
interface StepWatch {
  entry: UndoEntry;
  pushed: UndoEntry[];
  cleared: boolean;
  // The running entry itself left the history: it must not come back when it finishes.
  dropped: boolean;
}
let watch: StepWatch | null = null;

function queued(step: () => Promise<void>): Promise<void> {
  const next = running.then(step);
  running = next.catch(() => undefined);
  return next;
}

/** Runs the entry's operation; answers what happened to the lists meanwhile, or null on failure. */
async function runWatched(entry: UndoEntry, operation: "undo" | "redo", failureText: string): Promise<StepWatch | null> {
  const current: StepWatch = { entry, pushed: [], cleared: false, dropped: false };
  watch = current;
  try {
    await entry[operation]();
    return current;
  } catch (error) {
    console.error(failureText, error);
    return null;
  } finally {
    watch = null;
  }
}

function without(list: readonly UndoEntry[], entry: UndoEntry): UndoEntry[] {
  return list.filter((item) => item !== entry);
}

export const useHistoryStore = create<HistoryState>()((set, get) => ({
  past: [],
  future: [],
  canUndo: false,
  canRedo: false,
  lastAction: null,

  push(entry) {
    watch?.pushed.push(entry);
    set({
      past: [...get().past, entry].slice(-HISTORY_LIMIT),
      future: [],
      canUndo: true,
      canRedo: false,
      lastAction: entry.description,
    });
  },

  undo: () =>
    queued(async () => {
      const { past: before } = get();
      const entry = before[before.length - 1];
      if (!entry) return;
      const meanwhile = await runWatched(entry, "undo", "Undo failed:");
      if (!meanwhile || meanwhile.cleared || meanwhile.dropped) return;
      const past = without(get().past, entry);
      if (meanwhile.pushed.length > 0) {
        // The undo came first and the pushes emptied the redo list after it.
        set({ past, canUndo: past.length > 0 });
        return;
      }
      set({
        past,
        future: [entry, ...get().future],
        canUndo: past.length > 0,
        canRedo: true,
        lastAction: `Undone: ${entry.description}`,
      });
    }),

  redo: () =>
    queued(async () => {
      const entry = get().future[0];
      if (!entry) return;
      const meanwhile = await runWatched(entry, "redo", "Redo failed:");
      if (!meanwhile || meanwhile.cleared || meanwhile.dropped) return;
      const future = without(get().future, entry);
      if (meanwhile.pushed.length > 0) {
        // The redo came first: the entry goes below what was pushed meanwhile.
        const past = [...get().past];
        const firstPushed = past.indexOf(meanwhile.pushed[0]);
        past.splice(firstPushed < 0 ? past.length : firstPushed, 0, entry);
        set({ past: past.slice(-HISTORY_LIMIT), future, canUndo: true, canRedo: future.length > 0 });
        return;
      }
      set({
        past: [...get().past, entry].slice(-HISTORY_LIMIT),
        future,
        canUndo: true,
        canRedo: future.length > 0,
        lastAction: `Redone: ${entry.description}`,
      });
    }),

  forgetRelationship(id) {
    const stands = (entry: UndoEntry) => entry.forgetRelationship?.(id) ?? true;
    const past = get().past.filter(stands);
    const future = get().future.filter(stands);
    // Asked on its own: a push meanwhile may have taken the running entry out of the lists.
    if (watch && !stands(watch.entry)) watch.dropped = true;
    set({ past, future, canUndo: past.length > 0, canRedo: future.length > 0 });
  },

  clear() {
    if (watch) watch.cleared = true;
    historyIds.clear();
    set({ past: [], future: [], canUndo: false, canRedo: false, lastAction: null });
  },
}));
