// One search run: from the query text, the filters and the current project's records to what
// the canvas highlights, what the top bar counts and steps through, and how the project list
// is filtered. A pure function of its inputs; it reads no store and never throws.

import type { FileNode, Project, Relationship } from "@contract";
import { matchesNode, matchesRelationship, hasRelationshipTerm } from "./evaluation";
import { connectedNodeIds, filtersAtDefault, passesFilters, type SearchFilters } from "./filters";
import { parseQuery } from "./parser";

type NodeId = FileNode["id"];
type RelationshipId = Relationship["id"];

export type SearchMode = "project" | "canvas";

export interface SearchResult {
  /** None when the search is to be cleared: a blank text with every filter at its default. */
  mode: SearchMode | null;
  /** The nodes that matched (canvas mode). */
  nodeIds: Set<NodeId>;
  /** The relationships that matched (canvas mode, and only for a query with a label term). */
  relationshipIds: Set<RelationshipId>;
  /** What the canvas leaves undimmed: the matched nodes and both ends of each matched
   *  relationship, in canvas mode; none otherwise, so nothing is dimmed. */
  highlightNodeIds: Set<NodeId> | null;
  /** A query was read and nothing matched it, or no project contains the project term. */
  noMatches: boolean;
  /** The matched node ids ordered by file name, to step through from index 0; empty without a query. */
  matchList: NodeId[];
  /** The term the project list is filtered by; none for every project. */
  projectTerm: string | null;
}

const PROJECT_PREFIX = "project:";

function clearedResult(): SearchResult {
  return {
    mode: null,
    nodeIds: new Set(),
    relationshipIds: new Set(),
    highlightNodeIds: null,
    noMatches: false,
    matchList: [],
    projectTerm: null,
  };
}

/** Whether the project's name, notes or description holds the lower-case term. */
export function projectContains(project: Pick<Project, "name" | "notes" | "description">, term: string): boolean {
  return [project.name, project.notes, project.description].some(
    (text) => typeof text === "string" && text.toLowerCase().includes(term),
  );
}

// The whole list's order by file name, kept per node list: typing runs a search at every
// key press over the same list, and comparing names by locale is the costly part.
const fileNameOrders = new WeakMap<readonly FileNode[], readonly FileNode[]>();

/** The ids of the nodes ordered by file name as the platform's default locale orders text; ties keep their order. */
function orderedByFileName(all: readonly FileNode[], matched: ReadonlySet<NodeId>): NodeId[] {
  let order = fileNameOrders.get(all);
  if (!order) {
    const collator = new Intl.Collator();
    const name = (node: FileNode) => (typeof node.fileName === "string" ? node.fileName : "");
    order = [...all].sort((a, b) => collator.compare(name(a), name(b)));
    fileNameOrders.set(all, order);
  }
  const ids: NodeId[] = [];
  for (const node of order) if (matched.has(node.id)) ids.push(node.id);
  return ids;
}

/** Runs a search over the current project's nodes and relationships and the project list. */
export function runSearch(
  text: string,
  filters: SearchFilters,
  nodes: readonly FileNode[],
  relationships: readonly Relationship[],
  projects: readonly Project[],
): SearchResult {
  const result = clearedResult();
  if (text.trim() === "" && filtersAtDefault(filters)) return result;

  if (text.slice(0, PROJECT_PREFIX.length).toLowerCase() === PROJECT_PREFIX) {
    const term = text.slice(PROJECT_PREFIX.length).trim().toLowerCase();
    result.mode = "project";
    result.projectTerm = term;
    result.noMatches = !projects.some((project) => projectContains(project, term));
    return result;
  }

  const query = parseQuery(text);
  const connected = connectedNodeIds(relationships);
  for (const node of nodes) {
    if (!passesFilters(node, connected, filters)) continue;
    if (query && !matchesNode(query, node)) continue;
    result.nodeIds.add(node.id);
  }
  const highlight = new Set(result.nodeIds);
  if (query && hasRelationshipTerm(query)) {
    for (const relationship of relationships) {
      if (!matchesRelationship(query, relationship)) continue;
      result.relationshipIds.add(relationship.id);
      highlight.add(relationship.sourceId);
      highlight.add(relationship.targetId);
    }
  }
  result.mode = "canvas";
  result.highlightNodeIds = highlight;
  result.noMatches = query !== null && result.nodeIds.size === 0 && result.relationshipIds.size === 0;
  result.matchList = query ? orderedByFileName(nodes, result.nodeIds) : [];
  return result;
}

/** The match after `index`, wrapping round; none when there is nothing to step through. */
export function nextMatchIndex(index: number, count: number): number | null {
  return count > 0 ? (((index + 1) % count) + count) % count : null;
}

/** The match before `index`, wrapping round; none when there is nothing to step through. */
export function previousMatchIndex(index: number, count: number): number | null {
  return count > 0 ? (((index - 1) % count) + count) % count : null;
}

/** The node drawn with the focus outline: the one at the current index, if any. */
export function searchFocusNodeId(matchList: readonly NodeId[], index: number): NodeId | null {
  return matchList[index] ?? null;
}
