// The node list as seen by work that ignores positions (critical-path scores, privilege
// matches): it keeps its identity while cards are only moved, so such work is not redone
// on every drag step. It never changes the list it is given.

import { useMemo, useRef } from "react";
import type { FileNode } from "../types";

function factsKey(nodes: readonly FileNode[]): string {
  let key = "";
  for (const node of nodes) key += `${node.id}\u0000${node.filePath}\u0000${node.tags ?? ""}\u0000${node.displayName ?? ""}\u0001`;
  return key;
}

export function useStableNodeFacts(nodes: FileNode[]): FileNode[] {
  const latest = useRef(nodes);
  latest.current = nodes;
  const key = factsKey(nodes);
  return useMemo(() => latest.current, [key]);
}
