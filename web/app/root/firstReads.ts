// The start-up's first reads, begun as soon as the script runs instead of after the first
// render: the preferences, the project list and then the current project's nodes and
// relationships. The page's first render waits for them (a short while at most), so that the
// first picture already holds the projects, the cards and the theme, and the platform font is
// set before any text is laid out. The start-up routine's first run and the first hydration
// take what was begun here instead of asking again; nothing is read that they would not read.

import type { Project } from "../types";
import { applyPlatformFont } from "../preferences/theme";
import { usePreferencesStore } from "../stores/preferencesStore";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import type { Id } from "../types";

interface FirstReads {
  projects: Promise<Project[]>;
}

interface FirstProjectLoads {
  projectId: Id;
  nodes: Promise<void>;
  relationships: Promise<void>;
}

let begun: FirstReads | null = null;
let begunLoads: FirstProjectLoads | null = null;

/** The first current project's nodes and relationships, loaded as its hydration would load them. */
async function loadFirstProject(projects: Promise<unknown>): Promise<void> {
  try {
    await projects;
  } catch {
    return;
  }
  const projectId = useProjectStore.getState().currentProjectId;
  if (projectId === null) return;
  const nodes = useNodeStore.getState().loadNodes(projectId);
  const relationships = useRelationshipStore.getState().loadRelationships(projectId);
  // Hydration reports the failures when it takes the loads.
  nodes.catch(() => undefined);
  relationships.catch(() => undefined);
  begunLoads = { projectId, nodes, relationships };
  await Promise.allSettled([nodes, relationships]);
}

/** The routine's reads: the preferences and the projects, with the platform font applied between. */
export function startReads(): { preferences: Promise<unknown>; projects: Promise<Project[]> } {
  const preferences = usePreferencesStore.getState().loadPreferences();
  applyPlatformFont();
  const projects = useProjectStore.getState().loadProjects();
  return { preferences, projects };
}

/**
 * Loads the preferences and the projects and applies the platform font, as the routine's
 * first run would, then the current project's nodes and relationships. Settles when all
 * have, or after waitMs, whichever comes first; never rejects (the routine and hydration
 * report the failures when they take the reads).
 */
export function beginFirstReads(waitMs: number): Promise<void> {
  const { preferences, projects } = startReads();
  begun = { projects };
  const settled = Promise.allSettled([preferences, loadFirstProject(projects)]).then(() => undefined);
  return Promise.race([settled, new Promise<void>((done) => setTimeout(done, waitMs))]);
}

/** What beginFirstReads began, once; null when nothing was begun or it was taken already. */
export function takeFirstReads(): FirstReads | null {
  const reads = begun;
  begun = null;
  return reads;
}

/** The loads begun for this project, once; null when none were begun for it or they were taken. */
export function takeFirstProjectLoads(projectId: Id): FirstProjectLoads | null {
  const loads = begunLoads;
  begunLoads = null;
  return loads && loads.projectId === projectId ? loads : null;
}
