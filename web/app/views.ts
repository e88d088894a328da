// Applying the answers of the generated-view commands to the stores. An answer for a
// project that is no longer open is dropped, never applied: its rows are not on the page
// any more. The page then holds what the database holds: a removed node takes every
// relationship that touches it along, as the database's cascade does, and leaves the
// selection.

import { isCurrentProject } from "./stores/projectStore";
import { useNodeStore } from "./stores/nodeStore";
import { useRelationshipStore } from "./stores/relationshipStore";
import { useViewStore } from "./stores/viewStore";
import type { ClearTreeResponse, Id, TreeResponse } from "./types";

type Removals = Partial<Pick<ClearTreeResponse, "removedNodeIds" | "removedRelationshipIds">>;

/** The reported relationships and, since the answer does not list them, the others that touch a removed node. */
function relationshipsGone(removedNodes: ReadonlySet<Id>, reported: readonly Id[]): Id[] {
  if (removedNodes.size === 0) return [...reported];
  const gone = new Set(reported);
  for (const r of useRelationshipStore.getState().relationships) {
    if (removedNodes.has(r.sourceId) || removedNodes.has(r.targetId)) gone.add(r.id);
  }
  return [...gone];
}

function leaveSelection(removedNodes: ReadonlySet<Id>, removedRelationships: readonly Id[]): void {
  const view = useViewStore.getState();
  if ([...view.selectedNodeIds].some((id) => removedNodes.has(id))) {
    view.setSelectedNodeIds(new Set([...view.selectedNodeIds].filter((id) => !removedNodes.has(id))));
  }
  const selected = view.selectedRelationshipId;
  if (selected !== null && removedRelationships.includes(selected)) view.selectRelationship(null);
}

/** Removes what a view command removed; false when the project is no longer current. */
export function applyViewRemovals(projectId: Id, answer: Removals): boolean {
  if (!isCurrentProject(projectId)) {
    console.info(`[views] dropped an answer for project ${projectId}, which is no longer open`);
    return false;
  }
  const removedNodes = new Set(answer.removedNodeIds ?? []);
  const removedRelationships = relationshipsGone(removedNodes, answer.removedRelationshipIds ?? []);
  useRelationshipStore.getState().removeRelationshipsByIds(removedRelationships);
  useNodeStore.getState().removeNodesByIds([...removedNodes]);
  leaveSelection(removedNodes, removedRelationships);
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
