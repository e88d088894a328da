// The saves the inspector asks for: a node's notes and tags, and a project's notes. Each
// writes through its command and takes the answer into the store; a failure is logged and
// passed on to the panel, never swallowed, and never changes the store.

import { commands } from "../commands";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import type { FileNode, Id } from "../types";

/** Writes both texts of the node and puts the stored record in the node list. */
export async function saveNodeNotesTags(node: FileNode, notes: string, tags: string): Promise<void> {
  try {
    const stored = await commands.updateNodeNotesTags({ id: node.id, notes, tags });
    useNodeStore.getState().replaceNode(stored);
  } catch (error) {
    console.error("[notes/tags] update failed", error);
    throw error;
  }
}

/** Writes the notes of the project they were typed in, whichever project is current by now. */
export async function saveProjectNotes(projectId: Id, notes: string): Promise<void> {
  await useProjectStore.getState().updateProjectNotes(projectId, notes);
}
