// Applying the answers of the generated-view commands to the stores. An answer for a
// project that is no longer open is dropped, never applied: its rows are not on the page
// any more.

import { isCurrentProject } from "./stores/projectStore";
import { useNodeStore } from "./stores/nodeStore";
import { useRelationshipStore } from "./stores/relationshipStore";
import type { ClearTreeResponse, Id, TreeResponse } from "./types";

type Removals = Partial<Pick<ClearTreeResponse, "removedNodeIds" | "removedRelationshipIds">>;

/** Removes what a view command removed; false when the project is no longer current. */
export function applyViewRemovals(projectId: Id, answer: Removals): boolean {
  if (!isCurrentProject(projectId)) {
    console.info(`[views] dropped an answer for project ${projectId}, which is no longer open`);
    return false;
  }
  useRelationshipStore.getState().removeRelationshipsByIds(answer.removedRelationshipIds ?? []);
  useNodeStore.getState().removeNodesByIds(answer.removedNodeIds ?? []);
  return true;
}

/** Replaces a view with the one just generated; false when the project is no longer current. */
export function applyGeneratedView(projectId: Id, answer: Partial<TreeResponse>): boolean {
  if (!applyViewRemovals(projectId, answer)) return false;
  const nodes = answer.nodes ?? [];
  const relationships = answer.relationships ?? [];
  if (nodes.length > 0) useNodeStore.getState().appendNodes(nodes);
  if (relationships.length > 0) useRelationshipStore.getState().appendRelationships(relationships);
  return true;
}
