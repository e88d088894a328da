// The root's side of the project sidebar and project dialogs: switching, creating,
// renaming and deleting projects. A dialog is closed whatever the answer; a failure is
// never swallowed, it reaches the caller.

import { useProjectStore } from "../stores/projectStore";
import type { Viewport } from "../../canvas/model";
import type { Id, Project, ProjectPayload } from "../types";
import { viewportOf } from "./hydration";

export const SWITCHING_MS = 150;

/** Shows the loading state for a moment while another project opens; the current one does nothing. */
export function switchProject(id: Id): void {
  const store = useProjectStore.getState();
  if (store.currentProjectId === id) return;
  store.markSwitching(true);
  store.setCurrentProject(id);
  setTimeout(() => useProjectStore.getState().markSwitching(false), SWITCHING_MS);
}

export interface NewProjectDefaults {
  gridDefault: boolean;
  snapDefault: boolean;
  alignDefault: boolean;
}

export interface NewProjectView {
  setSnapToGrid(value: boolean): void;
  setAlignmentGuides(value: boolean): void;
  /** The new project's viewport when its stored grid flag had to follow the default. */
  showViewport(viewport: Viewport): void;
  closeCreateDialog(): void;
}

/**
 * Creates the project, takes the drag-aid defaults and stores the grid default with it.
 * The viewport shown follows the saved answer directly: a record replaced by a save does
 * not re-open the project.
 */
export async function createProjectFromDialog(
  payload: ProjectPayload,
  defaults: NewProjectDefaults,
  view: NewProjectView,
): Promise<Project> {
  try {
    const store = useProjectStore.getState();
    let project = await store.createProject(payload);
    view.setSnapToGrid(defaults.snapDefault);
    view.setAlignmentGuides(defaults.alignDefault);
    if (project.gridVisible !== defaults.gridDefault) {
      project = await store.updateViewport(project.id, {
        zoom: project.zoom,
        pan: project.pan,
        gridVisible: defaults.gridDefault,
      });
      if (useProjectStore.getState().currentProjectId === project.id) view.showViewport(viewportOf(project));
    }
    useProjectStore.getState().setCurrentProject(project.id);
    return project;
  } finally {
    view.closeCreateDialog();
    useProjectStore.getState().markSwitching(false);
  }
}

export async function renameProjectFromDialog(id: Id, payload: ProjectPayload, clearTarget: () => void): Promise<Project> {
  try {
    return await useProjectStore.getState().renameProject(id, payload);
  } finally {
    clearTarget();
  }
}

export async function deleteProjectFromDialog(id: Id, clearTarget: () => void): Promise<void> {
  try {
    await useProjectStore.getState().deleteProject(id);
  } finally {
    clearTarget();
  }
}
