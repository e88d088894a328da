// How a click changes the node selection. Plain sets in, a new set out: it never keeps a
// selection of its own and never changes the one it is given.

import type { Id } from "@contract";

/** Replaces the selection, or toggles each given id when additive. */
export function nextSelection(current: ReadonlySet<Id>, ids: readonly Id[], additive: boolean): Set<Id> {
  if (!additive) return new Set(ids);
  const next = new Set(current);
  for (const id of ids) {
    if (next.has(id)) next.delete(id);
    else next.add(id);
  }
  return next;
}
