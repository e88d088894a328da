// The project sidebar and its dialogs as the root shows them: the list the search leaves,
// the create, rename and delete flows of ./projectActions, the drag-aid defaults a new
// project takes. It holds no state of its own; the stores do.

import { ProjectDialogs, ProjectSidebar } from "../../panels";
import type { RootActions } from "../actions/rootActions";
import { useDialogStore } from "../stores/dialogStore";
import { usePreferencesStore } from "../stores/preferencesStore";
import { useProjectStore } from "../stores/projectStore";
import { useSearchStore } from "../stores/searchStore";
import { useViewStore } from "../stores/viewStore";
import { createProjectFromDialog, deleteProjectFromDialog, renameProjectFromDialog, switchProject } from "./projectActions";

export function ProjectSidebarColumn({ actions }: { actions: RootActions }) {
  const projects = useProjectStore((state) => state.projects);
  const filteredProjects = useProjectStore((state) => state.filteredProjects);
  const currentId = useProjectStore((state) => state.currentProjectId);
  const isLoading = useProjectStore((state) => state.isLoading);
  const searching = useSearchStore((state) => state.query !== "");
  const collapsed = useDialogStore((state) => state.sidebarCollapsed);
  const { setRenameTarget, setDeleteTarget } = useDialogStore.getState();
  return (
    <ProjectSidebar
      projects={searching ? filteredProjects : projects}
      currentId={currentId}
      collapsed={collapsed}
      isLoading={isLoading}
      searchEmpty={searching && filteredProjects.length === 0}
      onToggleCollapse={actions.toggleSidebar.perform}
      onCreate={actions.newProject.perform}
      onSelect={switchProject}
      onRename={setRenameTarget}
      onDelete={setDeleteTarget}
    />
  );
}

export function ProjectDialogsHost() {
  const createOpen = useDialogStore((state) => state.createProjectOpen);
  const renameTarget = useDialogStore((state) => state.renameTarget);
  const deleteTarget = useDialogStore((state) => state.deleteTarget);
  const dialogs = useDialogStore.getState();
  return (
    <ProjectDialogs
      createOpen={createOpen}
      onCloseCreate={() => dialogs.setCreateProjectOpen(false)}
      renameTarget={renameTarget}
      onCloseRename={() => dialogs.setRenameTarget(null)}
      deleteTarget={deleteTarget}
      onCloseDelete={() => dialogs.setDeleteTarget(null)}
      onCreate={(values) => {
        const { gridDefault, snapDefault, alignDefault } = usePreferencesStore.getState();
        const view = useViewStore.getState();
        return createProjectFromDialog(values, { gridDefault, snapDefault, alignDefault }, {
          setSnapToGrid: view.setSnapToGrid,
          setAlignmentGuides: view.setAlignmentGuides,
          showViewport: view.showProject,
          closeCreateDialog: () => dialogs.setCreateProjectOpen(false),
        });
      }}
      onRename={(id, values) => renameProjectFromDialog(id, values, () => dialogs.setRenameTarget(null))}
      onDelete={(id) => deleteProjectFromDialog(id, () => dialogs.setDeleteTarget(null))}
    />
  );
}
