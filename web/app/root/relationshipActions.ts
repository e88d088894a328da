// Creating a relationship drawn on the map, with its duplicate rule and undo entry, and
// deleting one from its menu. A duplicate never reaches the native side, and a deletion
// from the menu never leaves an undo entry that names the relationship.

import { CreateRelationshipCommand } from "../history/entries";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { isCurrentProject } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { isDuplicateRelationship, nodeCenter, relationshipAnchorOffsets } from "../../canvas/model";
import type { Id, RelationshipArgs } from "../types";

export async function createRelationshipOnMap(
  projectId: Id | null,
  sourceId: Id,
  targetId: Id,
  bidirectional: boolean,
): Promise<void> {
  if (projectId === null) return;
  if (isDuplicateRelationship(useRelationshipStore.getState().relationships, sourceId, targetId, bidirectional)) {
    console.debug("[relationships] skipped a duplicate", { sourceId, targetId, bidirectional });
    return;
  }
  const nodes = useNodeStore.getState().nodes;
  const source = nodes.find((node) => node.id === sourceId);
  const target = nodes.find((node) => node.id === targetId);
  let middle = { x: 0, y: 0 };
  if (source && target) {
    const a = nodeCenter(source);
    const b = nodeCenter(target);
    middle = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  }
  const offsets = relationshipAnchorOffsets(source, target, middle);
  const args: RelationshipArgs = {
    project_id: projectId,
    source_id: sourceId,
    target_id: targetId,
    type: "",
    bidirectional,
    control_x: 0,
    control_y: 0,
    start_dx: offsets.startDx,
    start_dy: offsets.startDy,
    end_dx: offsets.endDx,
    end_dy: offsets.endDy,
  };
  let created;
  try {
    created = await useRelationshipStore.getState().createRelationship(args);
  } catch (error) {
    console.error("[app] failed to create relationship:", error);
    return;
  }
  if (!isCurrentProject(projectId)) return;
  useHistoryStore.getState().push(new CreateRelationshipCommand(created.id, args));
}

/**
 * Deletes from the arrow's menu: no undo step, and no entry left behind that would claim to
 * undo the relationship's creation or bring it back.
 */
export function deleteRelationshipFromMenu(id: Id): Promise<void> {
  useHistoryStore.getState().forgetRelationship(id);
  return useRelationshipStore.getState().deleteRelationship(id);
}
