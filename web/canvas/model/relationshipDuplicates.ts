// The duplicate rule of relationships drawn on the map. It decides only; it never creates
// or removes a relationship.

import type { Id, Relationship } from "@contract";

/**
 * A two-way request repeats any two-way relationship between the two nodes, either way
 * round; a one-way request repeats only a one-way relationship with the same ends.
 */
export function isDuplicateRelationship(
  existing: readonly Pick<Relationship, "sourceId" | "targetId" | "bidirectional">[],
  sourceId: Id,
  targetId: Id,
  bidirectional: boolean,
): boolean {
  return existing.some((r) =>
    bidirectional
      ? r.bidirectional &&
        ((r.sourceId === sourceId && r.targetId === targetId) || (r.sourceId === targetId && r.targetId === sourceId))
      : !r.bidirectional && r.sourceId === sourceId && r.targetId === targetId,
  );
}
