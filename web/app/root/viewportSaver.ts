// One pending viewport save, re-armed by every change: only the last value of a burst of
// changes is stored, 1000 ms after the last one, for the project it was made in. While a
// save is armed or waiting for its answer it is held in the page's pending saves, so a
// flush before the window goes away writes it at once instead of dropping it. A failed save
// is logged, never retried.

import type { Viewport } from "../../canvas/model";
import type { Id } from "../types";
import { registerPendingSave, type FlushSave } from "./pendingSaves";

export const VIEWPORT_SAVE_DELAY = 1000;

export interface ViewportSaver {
  schedule(projectId: Id, viewport: Viewport): void;
  /** Drops an armed save without sending it. */
  cancel(): void;
}

export interface Timers {
  set(callback: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

export type RegisterPendingSave = (flush: FlushSave) => () => void;

const windowTimers: Timers = {
  set: (callback, ms) => setTimeout(callback, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export function createViewportSaver(
  save: (projectId: Id, viewport: Viewport) => Promise<unknown>,
  timers: Timers = windowTimers,
  delay: number = VIEWPORT_SAVE_DELAY,
  register: RegisterPendingSave = registerPendingSave,
): ViewportSaver {
  let armed: { handle: unknown; send: () => void } | null = null;
  const inFlight = new Set<Promise<void>>();
  let release: (() => void) | null = null;

  const releaseWhenIdle = () => {
    if (armed || inFlight.size > 0 || !release) return;
    release();
    release = null;
  };

  const send = (projectId: Id, viewport: Viewport) => {
    let outcome: Promise<unknown>;
    try {
      outcome = save(projectId, viewport);
    } catch (error) {
      outcome = Promise.reject(error);
    }
    const run = outcome
      .then(
        () => undefined,
        (error) => console.error("[viewport] persist failed", error),
      )
      .then(() => {
        inFlight.delete(run);
        releaseWhenIdle();
      });
    inFlight.add(run);
  };

  const disarm = () => {
    if (!armed) return;
    timers.clear(armed.handle);
    armed = null;
  };

  const flush = async () => {
    if (armed) {
      const { send: sendArmed } = armed;
      disarm();
      sendArmed();
    }
    await Promise.all([...inFlight]);
  };

  return {
    schedule(projectId, viewport) {
      disarm();
      if (!release) release = register(flush);
      const sendThis = () => send(projectId, viewport);
      armed = {
        handle: timers.set(() => {
          armed = null;
          sendThis();
        }, delay),
        send: sendThis,
      };
    },
    cancel() {
      disarm();
      releaseWhenIdle();
    },
  };
}
