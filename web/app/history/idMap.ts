// Undo and redo re-create rows, and the database gives them new ids. Every entry that
// re-creates a row records former -> current here, and every entry looks its ids up here,
// so that an older entry still reaches the row after another entry re-created it. It never
// talks to the native side.

import type { Id } from "../types";

export type RowKind = "node" | "relationship";

export class IdMap {
  // Kept flat: a value is never a key, so one lookup gives the current id.
  private readonly current: Record<RowKind, Map<Id, Id>> = { node: new Map(), relationship: new Map() };

  /** The id the row now has (the id itself when it was never re-created). */
  resolve(kind: RowKind, id: Id): Id {
    return this.current[kind].get(id) ?? id;
  }

  /** The row known as `former` (or anything that led to it) now has the id `next`. */
  record(kind: RowKind, former: Id, next: Id): void {
    const map = this.current[kind];
    const from = this.resolve(kind, former);
    if (from === next) return;
    for (const [key, value] of map) if (value === from) map.set(key, next);
    map.set(from, next);
  }

  clear(): void {
    this.current.node.clear();
    this.current.relationship.clear();
  }
}

/** The history's one map; cleared together with the history. */
export const historyIds = new IdMap();
