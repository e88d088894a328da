// The root's side of the project sidebar and project dialogs: switching, creating,
// renaming and deleting projects. A dialog closes only when its command succeeded; a
// failed command is never swallowed, it reaches the dialog, which shows its text.

import { useProjectStore } from "../stores/projectStore";
import type { Viewport } from "../../canvas/model";
import type { Id, Project, ProjectPayload } from "../types";
import { ALERTS, showAlert } from "./alerts";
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
 * A failed creation leaves the dialog open and the list as it was. A project that was
 * created but whose grid default could not be stored stays current and the dialog closes,
 * with an alert that the setting is missing. The viewport shown follows the saved answer
 * directly: a record replaced by a save does not re-open the project.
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
      try {
        project = await store.updateViewport(project.id, {
          zoom: project.zoom,
          pan: project.pan,
          gridVisible: defaults.gridDefault,
        });
        if (useProjectStore.getState().currentProjectId === project.id) view.showViewport(viewportOf(project));
      } catch (error) {
        console.error("[projects] grid setting of the new project not stored", error);
        showAlert(ALERTS.newProjectGrid);
      }
    }
    useProjectStore.getState().setCurrentProject(project.id);
    view.closeCreateDialog();
    return project;
  } finally {
    useProjectStore.getState().markSwitching(false);
  }
}

/** Renames the project; the rename target is cleared only when the command succeeded. */
export async function renameProjectFromDialog(id: Id, payload: ProjectPayload, clearTarget: () => void): Promise<Project> {
  const project = await useProjectStore.getState().renameProject(id, payload);
  clearTarget();
  return project;
}

/** Deletes the project; the delete target is cleared only when the command succeeded. */
export async function deleteProjectFromDialog(id: Id, clearTarget: () => void): Promise<void> {
  await useProjectStore.getState().deleteProject(id);
  clearTarget();
}
