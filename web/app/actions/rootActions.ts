// The root's actions, each written once: what it does (`perform`) and, where a source shows
// it, whether it can run (`enabled`) and whether it is on (`checked`). The keyboard hook,
// the native menu's events, the map's toolbar and the top bar all call these; none of them
// repeats what an action does. Actions read and change the stores; they never draw. An
// action that changes the map or the selection does nothing while a modal dialog is open:
// the dialog's question is about the map as it was when it opened.

import type { Viewport } from "../../canvas/model";
import { isModalDialogOpen } from "../../ui";
import { DeleteRelationshipCommand } from "../history/entries";
import { useDialogStore } from "../stores/dialogStore";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { projectFlag, useViewStore } from "../stores/viewStore";

export const ACTION_IDS = [
  "newProject",
  "search",
  "undo",
  "redo",
  "zoomIn",
  "zoomOut",
  "zoomFit",
  "toggleSidebar",
  "toggleInspector",
  "toggleSnap",
  "toggleAlignmentGuides",
  "exportPdf",
  "exportPdfReport",
  "exportPng",
  "exportSvg",
  "exportProject",
  "importProject",
  "selectAll",
  "deselectAll",
  "toggleCritical",
  "togglePrivilege",
  "showShortcuts",
  "showSearchHelp",
  "delete",
] as const;

export type ActionId = (typeof ACTION_IDS)[number];

/** The actions that change the map, its view or the selection. */
export const MAP_ACTIONS: ReadonlySet<ActionId> = new Set<ActionId>([
  "undo",
  "redo",
  "zoomIn",
  "zoomOut",
  "zoomFit",
  "toggleSnap",
  "toggleAlignmentGuides",
  "importProject",
  "selectAll",
  "deselectAll",
  "toggleCritical",
  "togglePrivilege",
  "delete",
]);

export interface RootAction {
  id: ActionId;
  perform(): void;
  enabled?(): boolean;
  checked?(): boolean;
}

export type RootActions = { readonly [Id in ActionId]: RootAction };

/** What the actions reach outside the stores: the map canvas and the viewport's save. */
export interface ActionContext {
  zoomToFit(): void;
  /** Shows the viewport and schedules its save, as every viewport change does. */
  changeViewport(viewport: Viewport): void;
  /** Opens the export dialog of the map or of the project. */
  startExport?(kind: ExportKind): void;
  startImport?(): void;
}

export type ExportKind = "pdf" | "pdfReport" | "png" | "svg" | "project";

const currentProjectId = () => useProjectStore.getState().currentProjectId;

function deleteSelection(): void {
  const view = useViewStore.getState();
  if (view.selectedNodeIds.size > 0) {
    useDialogStore.getState().requestRemoval([...view.selectedNodeIds]);
    return;
  }
  const projectId = currentProjectId();
  const id = view.selectedRelationshipId;
  const relationship = useRelationshipStore.getState().relationships.find((candidate) => candidate.id === id);
  if (projectId === null || !relationship) return;
  void useRelationshipStore
    .getState()
    .deleteRelationship(relationship.id)
    .then(() => useHistoryStore.getState().push(new DeleteRelationshipCommand(projectId, relationship)));
  view.selectRelationship(null);
}

export function createRootActions(context: ActionContext): RootActions {
  const action = (id: ActionId, perform: () => void, more: Partial<RootAction> = {}): RootAction => ({
    id,
    perform: MAP_ACTIONS.has(id)
      ? () => {
          if (!isModalDialogOpen()) perform();
        }
      : perform,
    ...more,
  });
  const zoom = (direction: "in" | "out") => () => {
    const view = useViewStore.getState();
    context.changeViewport(view.zoomStep(direction));
  };
  // Opening an export dialog does not ask for a project: confirming it without one says so.
  const exporting = (kind: ExportKind) => () => context.startExport?.(kind);
  const dialogs = () => useDialogStore.getState();
  const view = () => useViewStore.getState();
  return {
    newProject: action("newProject", () => dialogs().setCreateProjectOpen(true)),
    search: action("search", () => document.getElementById("search-input")?.focus()),
    undo: action("undo", () => void useHistoryStore.getState().undo(), {
      enabled: () => useHistoryStore.getState().canUndo,
    }),
    redo: action("redo", () => void useHistoryStore.getState().redo(), {
      enabled: () => useHistoryStore.getState().canRedo,
    }),
    zoomIn: action("zoomIn", zoom("in")),
    zoomOut: action("zoomOut", zoom("out")),
    zoomFit: action("zoomFit", () => context.zoomToFit()),
    toggleSidebar: action("toggleSidebar", () => dialogs().setSidebarCollapsed(!dialogs().sidebarCollapsed), {
      checked: () => !dialogs().sidebarCollapsed,
    }),
    toggleInspector: action("toggleInspector", () => dialogs().setInspectorCollapsed(!dialogs().inspectorCollapsed), {
      checked: () => !dialogs().inspectorCollapsed,
    }),
    toggleSnap: action("toggleSnap", () => view().toggleSnapToGrid(), { checked: () => view().snapToGrid }),
    toggleAlignmentGuides: action("toggleAlignmentGuides", () => view().toggleAlignmentGuides(), {
      checked: () => view().alignmentGuides,
    }),
    exportPdf: action("exportPdf", exporting("pdf")),
    exportPdfReport: action("exportPdfReport", exporting("pdfReport")),
    exportPng: action("exportPng", exporting("png")),
    exportSvg: action("exportSvg", exporting("svg")),
    exportProject: action("exportProject", exporting("project")),
    importProject: action("importProject", () => {
      if (!dialogs().importBusy) context.startImport?.();
    }),
    selectAll: action("selectAll", () => {
      if (currentProjectId() === null) return;
      view().setSelectedNodeIds(new Set(useNodeStore.getState().nodes.map((node) => node.id)));
    }),
    deselectAll: action("deselectAll", () => view().clearSelection()),
    toggleCritical: action("toggleCritical", () => view().toggleCriticalPath(currentProjectId()), {
      checked: () => projectFlag(view().criticalPathByProject, currentProjectId()),
    }),
    togglePrivilege: action("togglePrivilege", () => view().togglePrivilegeShield(currentProjectId()), {
      checked: () => projectFlag(view().privilegeShieldByProject, currentProjectId()),
    }),
    showShortcuts: action("showShortcuts", () => dialogs().setShortcutsOpen(true)),
    showSearchHelp: action("showSearchHelp", () => dialogs().setSearchHelpOpen(true)),
    delete: action("delete", deleteSelection),
  };
}
