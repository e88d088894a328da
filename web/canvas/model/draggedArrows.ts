// Which arrows move with a dragged card: those are drawn apart from the rest meanwhile, so
// only they are placed and drawn again on each move. It never reorders an arrow list and
// never copies one when no card moves.

import type { Id } from "@contract";

export interface SplitArrows<R> {
  /** The arrows that stay where they are, in list order. */
  resting: R[];
  /** The arrows of the moving card, in list order. */
  moving: R[];
}

/** Splits off the relationships of the moving card; without one the list stays whole, as it is. */
export function splitArrows<R extends { sourceId: Id; targetId: Id }>(
  relationships: R[],
  movingId: Id | null,
): SplitArrows<R> {
  if (movingId === null) return { resting: relationships, moving: [] };
  const resting: R[] = [];
  const moving: R[] = [];
  for (const r of relationships) (r.sourceId === movingId || r.targetId === movingId ? moving : resting).push(r);
  return { resting, moving };
}
