// The automatic update at launch: once the stored preferences have loaded for the first
// time, and only if auto-check is on, it checks for a newer release, installs it and
// relaunches into it. It runs at most once per run, shows the user nothing, and stops
// (before the download, or before the relaunch) once auto-check is turned off meanwhile.

import type { UpdateOperations } from "./updates";

export interface AutoUpdateSettings {
  isLoading: boolean;
  autoUpdate: boolean;
}

/** The preference store as the automatic update reads it. */
export interface AutoUpdateSource {
  getState(): AutoUpdateSettings;
  subscribe(listener: (state: AutoUpdateSettings) => void): () => void;
}

export interface AutoUpdate {
  /** Follows the store until the run is decided and while it runs; returns the unsubscribe. */
  watch(source: AutoUpdateSource): () => void;
  /** Settles when a started run has ended (at once when none started). */
  finished(): Promise<void>;
}

export function createAutoUpdate(operations: UpdateOperations): AutoUpdate {
  // Decided once per run, from the first finished load.
  let decided = false;
  let cancelled = false;
  let running: Promise<void> | null = null;

  const run = async () => {
    try {
      const available = await operations.check();
      if (!available || cancelled) return;
      await operations.downloadAndInstall();
      if (cancelled) return;
      await operations.relaunch();
    } catch (error) {
      console.error("[update] auto-check failed", error);
    }
  };

  const follow = (state: AutoUpdateSettings) => {
    if (running && !state.autoUpdate) cancelled = true;
    if (decided || state.isLoading) return;
    decided = true;
    if (state.autoUpdate) running = run();
  };

  return {
    watch(source) {
      const unsubscribe = source.subscribe(follow);
      follow(source.getState());
      return unsubscribe;
    },
    finished: () => running ?? Promise.resolve(),
  };
}
