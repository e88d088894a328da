// The three search filters: file types left out, nodes with relationships, nodes without.
// They decide which nodes take part in a search; relationships are never filtered.

import type { FileNode, Relationship } from "@contract";

type NodeId = FileNode["id"];

export interface SearchFilters {
  /** fileType texts whose nodes are left out. */
  excludedFileTypes: ReadonlySet<string>;
  /** Nodes with at least one relationship take part. */
  filterConnected: boolean;
  /** Nodes without relationships take part. */
  filterOrphaned: boolean;
}

export function defaultSearchFilters(): SearchFilters {
  return { excludedFileTypes: new Set(), filterConnected: true, filterOrphaned: true };
}

/** Whether every filter is at its default: no type left out, both relationship filters on. */
export function filtersAtDefault(filters: SearchFilters): boolean {
  return filters.excludedFileTypes.size === 0 && filters.filterConnected && filters.filterOrphaned;
}

/** The ids of every node at either end of a relationship. */
export function connectedNodeIds(relationships: readonly Pick<Relationship, "sourceId" | "targetId">[]): Set<NodeId> {
  const ids = new Set<NodeId>();
  for (const relationship of relationships) {
    ids.add(relationship.sourceId);
    ids.add(relationship.targetId);
  }
  return ids;
}

/** Whether the node takes part in the search; a node without a fileType is never left out by type. */
export function passesFilters(
  node: Pick<FileNode, "id" | "fileType">,
  connected: ReadonlySet<NodeId>,
  filters: SearchFilters,
): boolean {
  if (node.fileType && filters.excludedFileTypes.has(node.fileType)) return false;
  return connected.has(node.id) ? filters.filterConnected : filters.filterOrphaned;
}

/** The distinct non-empty fileType values of the nodes, in character-code order. */
export function availableFileTypes(nodes: readonly Pick<FileNode, "fileType">[]): string[] {
  const types = new Set<string>();
  for (const node of nodes) if (node.fileType) types.add(node.fileType);
  return [...types].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}
