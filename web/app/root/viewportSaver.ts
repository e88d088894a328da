// One pending viewport save, re-armed by every change: only the last value of a burst of
// changes is stored, 1000 ms after the last one, for the project it was made in. A failed
// save is logged, never retried.

import type { Viewport } from "../../canvas/model";
import type { Id } from "../types";

export const VIEWPORT_SAVE_DELAY = 1000;

export interface ViewportSaver {
  schedule(projectId: Id, viewport: Viewport): void;
  cancel(): void;
}

export interface Timers {
  set(callback: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

const windowTimers: Timers = {
  set: (callback, ms) => setTimeout(callback, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export function createViewportSaver(
  save: (projectId: Id, viewport: Viewport) => Promise<unknown>,
  timers: Timers = windowTimers,
  delay: number = VIEWPORT_SAVE_DELAY,
): ViewportSaver {
  let handle: unknown = null;
  return {
    schedule(projectId, viewport) {
      if (handle !== null) timers.clear(handle);
      handle = timers.set(() => {
        handle = null;
        save(projectId, viewport).catch((error) => console.error("[viewport] persist failed", error));
      }, delay);
    },
    cancel() {
      if (handle !== null) timers.clear(handle);
      handle = null;
    },
  };
}
