// Critical-path scores: how many relationships touch each node, relative to the most
// connected one, as an integer 0..100. Reads only ids, so moving cards never changes them.

import type { Id } from "@contract";

interface Endpoints {
  sourceId: Id;
  targetId: Id;
}

export function criticalScores(nodeIds: readonly Id[], relationships: readonly Endpoints[]): Map<Id, number> {
  const degree = new Map<Id, number>();
  for (const id of nodeIds) degree.set(id, 0);
  // Ids of nodes not in the list are counted too: they can be the most connected.
  for (const { sourceId, targetId } of relationships) {
    degree.set(sourceId, (degree.get(sourceId) ?? 0) + 1);
    degree.set(targetId, (degree.get(targetId) ?? 0) + 1);
  }
  let top = 0;
  for (const count of degree.values()) top = Math.max(top, count);
  const divisor = top > 0 ? top : 1;
  const scores = new Map<Id, number>();
  for (const id of nodeIds) scores.set(id, Math.round(((degree.get(id) ?? 0) / divisor) * 100));
  return scores;
}
