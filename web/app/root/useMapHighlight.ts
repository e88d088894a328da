// Which cards the map leaves undimmed: the search's own set while a map search runs, else
// the inspector's relationship highlight (the selected cards and the other ends of their
// relationships) while it is on and the selection is not empty, else none.

import { useMemo } from "react";
import { useViewStore } from "../stores/viewStore";
import type { Id, Relationship } from "../types";

export function relationshipHighlight(selected: ReadonlySet<Id>, relationships: readonly Relationship[]): Set<Id> {
  const shown = new Set(selected);
  for (const { sourceId, targetId } of relationships) {
    if (selected.has(sourceId) || selected.has(targetId)) {
      shown.add(sourceId);
      shown.add(targetId);
    }
  }
  return shown;
}

export function useMapHighlight(searchSet: ReadonlySet<Id> | null, relationships: readonly Relationship[]): ReadonlySet<Id> | null {
  const highlightActive = useViewStore((state) => state.highlightActive);
  const selected = useViewStore((state) => state.selectedNodeIds);
  const inspectorSet = useMemo(
    () => (highlightActive && selected.size > 0 ? relationshipHighlight(selected, relationships) : null),
    [highlightActive, selected, relationships],
  );
  return searchSet ?? inspectorSet;
}
