// Lists as seen by work that reads only some of their facts (critical-path scores, privilege
// matches): the list last seen is kept while those facts are unchanged, so such work is not
// redone on every drag step. Comparing item by item allocates nothing on that hot path. It
// never changes the lists it is given.

import { useRef } from "react";
import type { FileNode } from "../types";

/** The list last seen whose items equal this one's by `same`, else this one. */
export function useStableFacts<T>(list: readonly T[], same: (a: T, b: T) => boolean): readonly T[] {
  const kept = useRef(list);
  const previous = kept.current;
  if (previous !== list && (previous.length !== list.length || list.some((item, i) => !same(item, previous[i])))) {
    kept.current = list;
  }
  return kept.current;
}

const sameNodeFacts = (a: FileNode, b: FileNode) =>
  a.id === b.id && a.filePath === b.filePath && a.tags === b.tags && a.displayName === b.displayName;

/** The node list, kept while only positions change. */
export function useStableNodeFacts(nodes: readonly FileNode[]): readonly FileNode[] {
  return useStableFacts(nodes, sameNodeFacts);
}
