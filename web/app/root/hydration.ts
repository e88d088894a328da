// When the root reloads a project's nodes and relationships and clears the undo history:
// only when another project becomes current (or the first one arrives), never because the
// current project's record was replaced, as every viewport save's answer does. It decides
// only and never touches a store.

import { DEFAULT_VIEWPORT, type Viewport } from "../../canvas/model";
import type { Id, Project } from "../types";

/** What the last hydration was for: a project id, none, or nothing yet. */
export type HydratedKey = Id | null | undefined;

export type HydrationStep = { kind: "none" } | { kind: "open"; projectId: Id; viewport: Viewport } | { kind: "close" };

export function viewportOf(project: Partial<Pick<Project, "zoom" | "pan" | "gridVisible">>): Viewport {
  return {
    zoom: typeof project.zoom === "number" ? project.zoom : DEFAULT_VIEWPORT.zoom,
    pan: { x: project.pan?.x ?? 0, y: project.pan?.y ?? 0 },
    gridVisible: typeof project.gridVisible === "boolean" ? project.gridVisible : true,
  };
}

export function hydrationStep(previous: HydratedKey, project: Project | null): HydrationStep {
  const key = project ? project.id : null;
  if (previous !== undefined && previous === key) return { kind: "none" };
  if (!project) return { kind: "close" };
  return { kind: "open", projectId: project.id, viewport: viewportOf(project) };
}
