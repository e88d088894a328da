// Looks up the map's nodes by id and follows the node list as it changes, without
// rebuilding itself when only a few nodes were replaced: a card drag replaces one node a
// frame in a list of thousands. An index, once handed out, never changes.

import type { Id } from "@contract";

interface Keyed {
  id: Id;
}

/** Replaced nodes held beside the full table before it is rebuilt. */
const MAX_REPLACED = 64;

export class NodeIndex<T extends Keyed> implements ReadonlyMap<Id, T> {
  private constructor(
    private readonly table: ReadonlyMap<Id, T>,
    private readonly replaced: ReadonlyMap<Id, T>,
  ) {}

  static of<T extends Keyed>(nodes: readonly T[]): NodeIndex<T> {
    const table = new Map<Id, T>();
    for (const node of nodes) table.set(node.id, node);
    return new NodeIndex(table, new Map());
  }

  /** This index with the given nodes, whose ids it already holds, in place of the old ones. */
  replacing(nodes: readonly T[], list: readonly T[]): NodeIndex<T> {
    if (this.replaced.size + nodes.length > MAX_REPLACED) return NodeIndex.of(list);
    const replaced = new Map(this.replaced);
    for (const node of nodes) replaced.set(node.id, node);
    return new NodeIndex(this.table, replaced);
  }

  get size(): number {
    return this.table.size;
  }

  get(id: Id): T | undefined {
    return this.replaced.get(id) ?? this.table.get(id);
  }

  has(id: Id): boolean {
    return this.table.has(id);
  }

  *entries(): IterableIterator<[Id, T]> {
    for (const [id, node] of this.table) yield [id, this.replaced.get(id) ?? node];
  }

  *keys(): IterableIterator<Id> {
    yield* this.table.keys();
  }

  *values(): IterableIterator<T> {
    for (const [, node] of this.entries()) yield node;
  }

  [Symbol.iterator](): IterableIterator<[Id, T]> {
    return this.entries();
  }

  forEach(callback: (node: T, id: Id, map: ReadonlyMap<Id, T>) => void, thisArg?: unknown): void {
    for (const [id, node] of this.entries()) callback.call(thisArg, node, id, this);
  }
}

export interface IndexedNodes<T extends Keyed> {
  nodes: readonly T[];
  movingId: Id | null;
  /** Every node as the list has it. */
  all: NodeIndex<T>;
  /**
   * Every node but the moving one as the list has it: a new index only when another node
   * changed, so work that leaves the moving node out can skip its frames. Its entry for
   * the moving node may be older.
   */
  others: NodeIndex<T>;
}

/**
 * The index of the new list, made from the previous one when the list only had nodes
 * replaced in place (same length, same ids at the same places); else built afresh.
 */
export function followNodes<T extends Keyed>(
  previous: IndexedNodes<T> | null,
  nodes: readonly T[],
  movingId: Id | null,
): IndexedNodes<T> {
  if (previous === null || previous.nodes.length !== nodes.length) return fresh(nodes, movingId);
  // Another node moves now: the entry held back for the last one must be current again.
  const from = previous.movingId === movingId ? previous : { ...previous, movingId, others: previous.all };
  if (from.nodes === nodes) return from;
  const changed: T[] = [];
  let onlyMoving = true;
  for (let i = 0; i < nodes.length; i++) {
    const node = nodes[i];
    const was = from.nodes[i];
    if (node === was) continue;
    if (node.id !== was.id || changed.length === MAX_REPLACED) return fresh(nodes, movingId);
    changed.push(node);
    if (node.id !== movingId) onlyMoving = false;
  }
  if (changed.length === 0) return { ...from, nodes };
  const all = from.all.replacing(changed, nodes);
  return { nodes, movingId, all, others: onlyMoving ? from.others : all };
}

function fresh<T extends Keyed>(nodes: readonly T[], movingId: Id | null): IndexedNodes<T> {
  const all = NodeIndex.of(nodes);
  return { nodes, movingId, all, others: all };
}
