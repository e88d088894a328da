// Node selection changes and the folder a missing file was last known in.

import type { Id } from "../types";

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

/** The path up to its last "\" when it holds one, else up to its last "/"; empty without either. */
export function lastKnownFolder(filePath: string): string {
  const cut = filePath.includes("\\") ? filePath.lastIndexOf("\\") : filePath.lastIndexOf("/");
  return cut < 0 ? "" : filePath.slice(0, cut);
}
