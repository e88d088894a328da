// What the root does with the map's node gestures: adding dropped files, removing, moving,
// renaming, opening and revealing nodes. Each command's answer is applied only while its
// project is still the current one; an answer for a project left meanwhile never pushes an
// undo entry into the new project's history.

import { AddNodesCommand, DeleteNodesCommand, MoveNodesCommand, RenameNodeCommand } from "../history/entries";
import { opener } from "../plugins";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { isCurrentProject } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import type { FileNode, Id } from "../types";
import { ALERTS, fileActionFailedText, showAlert } from "./alerts";
import { planDrop } from "./dropFiles";
import { lastKnownFolder } from "./lastKnownFolder";

/** Adds the dropped paths as cards from the map point on; tells when dot files were refused. */
export async function addDroppedFiles(
  projectId: Id,
  paths: readonly string[],
  point: { x: number; y: number },
  onDotFilesRefused: () => void,
): Promise<void> {
  const { inputs, refusedDotFiles } = planDrop(paths, point);
  if (refusedDotFiles) onDotFilesRefused();
  if (inputs.length === 0) return;
  let created: FileNode[];
  try {
    created = await useNodeStore.getState().addNodes(projectId, inputs);
  } catch (error) {
    console.error("[nodes] failed to add dropped files", error);
    showAlert(ALERTS.addFiles);
    return;
  }
  if (!isCurrentProject(projectId)) return;
  useHistoryStore.getState().push(
    new AddNodesCommand(
      projectId,
      created.map((node) => node.id),
      inputs,
    ),
  );
}

/** Removes the nodes with their relationships; true when the removal took place in the open project. */
export async function removeNodes(projectId: Id, ids: readonly Id[]): Promise<boolean> {
  const wanted = new Set(ids);
  const nodes = useNodeStore.getState().nodes.filter((node) => wanted.has(node.id));
  const relationships = useRelationshipStore
    .getState()
    .relationships.filter((r) => wanted.has(r.sourceId) || wanted.has(r.targetId));
  try {
    await useNodeStore.getState().deleteNodes([...ids]);
  } catch (error) {
    console.error("[nodes] failed to delete nodes", error);
    showAlert(ALERTS.deleteNodes);
    return false;
  }
  if (!isCurrentProject(projectId)) return false;
  useHistoryStore.getState().push(new DeleteNodesCommand(projectId, nodes, relationships));
  return true;
}

export interface DragStart {
  id: Id;
  x: number;
  y: number;
}

/** Stores the drop position and records the move when the card left its place. */
export function finishNodeDrag(start: DragStart | null, node: FileNode, end: { x: number; y: number }): void {
  useNodeStore
    .getState()
    .updateNodePosition(node.id, end)
    .catch((error) => console.error("[nodes] failed to save the position", error));
  if (!start || start.id !== node.id) return;
  if (start.x === end.x && start.y === end.y) return;
  const entry = new MoveNodesCommand([{ id: node.id, x: start.x, y: start.y }]);
  entry.setNewPositions([{ id: node.id, x: end.x, y: end.y }]);
  useHistoryStore.getState().push(entry);
}

export async function renameNodeTo(projectId: Id, node: FileNode, name: string): Promise<void> {
  const oldName = node.displayName ? node.displayName : node.fileName;
  try {
    await useNodeStore.getState().renameNode(node.id, name);
  } catch (error) {
    console.error("[nodes] failed to rename node", error);
    showAlert(ALERTS.renameNode);
    return;
  }
  if (!isCurrentProject(projectId)) return;
  useHistoryStore.getState().push(new RenameNodeCommand(node.id, oldName, name));
}

/**
 * Whether the file is gone, by the same fresh examination that keeps the missing marks
 * (the card is marked on the way). Unknown counts as not gone: the user is then told the
 * real reason rather than that the file may have been deleted.
 */
async function fileIsGone(node: FileNode): Promise<boolean> {
  try {
    const listed = await useNodeStore.getState().refreshMissing(node.projectId);
    return listed.find((fresh) => fresh.id === node.id)?.missing === true;
  } catch (error) {
    console.error("[nodes] failed to check the file after a failed open", error);
    return false;
  }
}

async function reportFailure(
  action: "open" | "reveal",
  node: FileNode,
  error: unknown,
  showMissing: (node: FileNode) => void,
): Promise<void> {
  if (await fileIsGone(node)) return showMissing(node);
  const reason = error instanceof Error ? error.message : String(error);
  showAlert(fileActionFailedText(action, node, reason));
}

/** Opens the file; a file that is gone goes to the "File Not Found" dialog, any other failure to an alert. */
export async function openNode(node: FileNode, showMissing: (node: FileNode) => void): Promise<void> {
  if (node.missing) return showMissing(node);
  try {
    await opener.openPath(node.filePath);
  } catch (error) {
    console.error("[app] failed to open file", error);
    await reportFailure("open", node, error, showMissing);
  }
}

export async function revealNode(node: FileNode, showMissing: (node: FileNode) => void): Promise<void> {
  if (node.missing) return showMissing(node);
  try {
    await opener.revealItemInDir(node.filePath);
  } catch (error) {
    console.error("[app] failed to reveal file", error);
    await reportFailure("reveal", node, error, showMissing);
  }
}

export async function openLastKnownFolder(node: FileNode): Promise<void> {
  const folder = lastKnownFolder(node.filePath);
  if (folder === "") return;
  try {
    await opener.openPath(folder);
  } catch (error) {
    console.error("[app] failed to open parent dir", error);
    showAlert(ALERTS.openFolder);
  }
}
