// The page's side of self-update: asks the native updater whether a newer signed release
// exists, has it downloaded, verified and installed, and relaunches into it. It never
// relaunches before the page's pending delayed saves have been written, and it never
// checks a signature itself: the native updater refuses what does not verify.

import { listen } from "../bridge";
import { processControl, updater } from "../plugins";
import { flushPendingSaves } from "./pendingSaves";

export const UPDATE_DOWNLOAD_EVENT = "app://update-download";

/** One report of the download; "percent" is missing while the length is unknown. */
export type UpdateProgressEvent = Record<string, unknown>;

export interface UpdateOperations {
  /** True when a newer release than the running one is offered. */
  check(): Promise<boolean>;
  /** Downloads, verifies and installs the offered release, reporting progress if asked. */
  downloadAndInstall(onProgress?: (event: UpdateProgressEvent) => void): Promise<void>;
  /** Writes the pending saves, then restarts the installed program. */
  relaunch(): Promise<void>;
}

function isAvailable(answer: unknown): boolean {
  return typeof answer === "object" && answer !== null && (answer as { available?: unknown }).available === true;
}

/** The progress a download report carries: its "percent", else its "progress", else none. */
export function progressOf(event: unknown): number | null {
  if (typeof event !== "object" || event === null) return null;
  const { percent, progress } = event as { percent?: unknown; progress?: unknown };
  if (typeof percent === "number" && Number.isFinite(percent)) return percent;
  if (typeof progress === "number" && Number.isFinite(progress)) return progress;
  return null;
}

/** The text shown after "Update failed: ". */
export function updateErrorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

export const updateOperations: UpdateOperations = {
  async check() {
    return isAvailable(await updater.check());
  },

  async downloadAndInstall(onProgress) {
    // Subscribed before the call: the first reports go out as soon as the download starts.
    const unlisten = onProgress ? await listen<UpdateProgressEvent>(UPDATE_DOWNLOAD_EVENT, onProgress) : null;
    try {
      await updater.downloadAndInstall();
    } finally {
      unlisten?.();
    }
  },

  async relaunch() {
    await flushPendingSaves();
    await processControl.restart();
  },
};
