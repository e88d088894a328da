// The start-up routine's first reads, begun as soon as the script runs instead of after the
// first render: the page's first render waits for them (a short while at most), so that the
// first picture already holds the projects and the theme, and the platform font is set
// before any text is laid out. The routine's first run takes what
// was begun here instead of asking again; it never starts anything the routine would not.

import type { Project } from "../types";
import { applyPlatformFont } from "../preferences/theme";
import { usePreferencesStore } from "../stores/preferencesStore";
import { useProjectStore } from "../stores/projectStore";

interface FirstReads {
  projects: Promise<Project[]>;
}

let begun: FirstReads | null = null;

/**
 * Loads the preferences and the projects and applies the platform font, as the routine's
 * first run would. Settles when both reads have, or after waitMs, whichever comes first;
 * never rejects (the routine reports a failed project list when it takes the reads).
 */
export function beginFirstReads(waitMs: number): Promise<void> {
  const preferences = usePreferencesStore.getState().loadPreferences();
  applyPlatformFont();
  const projects = useProjectStore.getState().loadProjects();
  begun = { projects };
  const settled = Promise.allSettled([preferences, projects]).then(() => undefined);
  return Promise.race([settled, new Promise<void>((done) => setTimeout(done, waitMs))]);
}

/** What beginFirstReads began, once; null when nothing was begun or it was taken already. */
export function takeFirstReads(): FirstReads | null {
  const reads = begun;
  begun = null;
  return reads;
}
