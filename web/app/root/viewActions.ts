// What the root does with a folder's generated views: opening their dialogs, generating,
// regenerating and clearing them. The stores end up holding exactly the records the native
// side reports for a view; the page never computes a view itself, and no view step ever
// enters the undo history.

import type { TimelineChoices, TreeChoices } from "../../dialogs/views";
import { commands } from "../commands";
import { useProjectStore } from "../stores/projectStore";
import { useViewDialogStore, type ViewKind } from "../stores/viewDialogStore";
import type { FileNode, Id, TreeResponse } from "../types";
import { applyGeneratedView, applyViewRemovals } from "../views";
import { showAlert } from "./alerts";

export const VIEW_ALERTS = {
  generateTimeline: "Failed to generate timeline view",
  generateTree: "Failed to generate tree view",
  clearTimeline: "Failed to clear timeline view",
  clearTree: "Failed to clear tree view",
  clearBoth: "Failed to clear generated views",
} as const;

const currentProjectId = (): Id | null => useProjectStore.getState().currentProjectId;

export function openTimelineDialog(node: FileNode): void {
  useViewDialogStore.getState().show("timeline", node);
}

export function openTreeDialog(node: FileNode): void {
  useViewDialogStore.getState().show("tree", node);
}

/** Any closing of a view dialog forgets its folder node. */
export function closeViewDialog(kind: ViewKind): void {
  useViewDialogStore.getState().close(kind);
}

/**
 * Sends one generate command for the open dialog and applies its answer; the dialog closes
 * once it has answered. Nothing is sent without a project or a folder node, or while the
 * same opening's command still runs.
 */
async function generate(kind: ViewKind, send: (projectId: Id, rootNodeId: Id) => Promise<TreeResponse>): Promise<void> {
  const projectId = currentProjectId();
  const dialogs = useViewDialogStore.getState();
  const { folder, opening, generating } = dialogs[kind];
  if (projectId === null || folder === null || generating) return;
  dialogs.setGenerating(kind, opening, true);
  try {
    const answer = await send(projectId, folder.id);
    applyGeneratedView(projectId, answer);
  } catch (error) {
    console.error(`[views] failed to generate the ${kind} view`, error);
    showAlert(kind === "tree" ? VIEW_ALERTS.generateTree : VIEW_ALERTS.generateTimeline);
  } finally {
    useViewDialogStore.getState().closeOpening(kind, opening);
  }
}

export function generateTimelineView({ sortBy, direction }: TimelineChoices): Promise<void> {
  return generate("timeline", (projectId, rootNodeId) =>
    commands.generateTimelineView({ payload: { projectId, rootNodeId, sortBy, direction } }),
  );
}

export function generateTreeView({ direction }: TreeChoices): Promise<void> {
  return generate("tree", (projectId, rootNodeId) =>
    commands.generateTreeView({ payload: { projectId, rootNodeId, direction } }),
  );
}

function sendClear(kind: ViewKind, projectId: Id, rootNodeId: Id) {
  return kind === "tree"
    ? commands.clearTreeView({ projectId, rootNodeId })
    : commands.clearTimelineView({ projectId, rootNodeId });
}

async function clearOne(kind: ViewKind, node: FileNode): Promise<void> {
  const projectId = currentProjectId();
  if (projectId === null) return;
  let answer;
  try {
    answer = await sendClear(kind, projectId, node.id);
  } catch (error) {
    console.error(`[views] failed to clear the ${kind} view`, error);
    showAlert(kind === "tree" ? VIEW_ALERTS.clearTree : VIEW_ALERTS.clearTimeline);
    return;
  }
  applyViewRemovals(projectId, answer);
}

export function clearTimelineView(node: FileNode): Promise<void> {
  return clearOne("timeline", node);
}

export function clearTreeView(node: FileNode): Promise<void> {
  return clearOne("tree", node);
}

/** Clears both views of the folder at once; what either removed leaves the stores, even if the other failed. */
export async function clearAutoView(node: FileNode): Promise<void> {
  const projectId = currentProjectId();
  if (projectId === null) return;
  const results = await Promise.allSettled([
    sendClear("timeline", projectId, node.id),
    sendClear("tree", projectId, node.id),
  ]);
  const removedNodeIds = new Set<Id>();
  const removedRelationshipIds = new Set<Id>();
  const failures: unknown[] = [];
  for (const result of results) {
    if (result.status === "rejected") {
      failures.push(result.reason);
      continue;
    }
    for (const id of result.value.removedNodeIds ?? []) removedNodeIds.add(id);
    for (const id of result.value.removedRelationshipIds ?? []) removedRelationshipIds.add(id);
  }
  if (failures.length > 0) {
    console.error("[views] failed to clear the generated views", ...failures);
    showAlert(VIEW_ALERTS.clearBoth);
  }
  applyViewRemovals(projectId, {
    removedNodeIds: [...removedNodeIds],
    removedRelationshipIds: [...removedRelationshipIds],
  });
}

/** The folder entries of the node menu, as the map's props take them. */
export const viewMenuHandlers = {
  onGenerateTimeline: openTimelineDialog,
  onGenerateTree: openTreeDialog,
  onClearTimeline: (node: FileNode) => void clearTimelineView(node),
  onClearTree: (node: FileNode) => void clearTreeView(node),
  onClearAutoView: (node: FileNode) => void clearAutoView(node),
};
