// What the search hands the top bar and the map: the field, the filters and the counter with
// their handlers, and the highlights and focus to draw. It reads the search store and, for
// the file types on offer, the current nodes; it runs no search itself.

import { useCallback, useMemo } from "react";
import type { TopBarSearchProps } from "../../panels";
import { availableFileTypes } from "../../search";
import { useNodeStore } from "../stores/nodeStore";
import {
  useCurrentMatchNumber,
  useSearchFocusNodeId,
  useSearchStatusMessage,
  useSearchStore,
} from "../stores/searchStore";
import type { Id } from "../types";

export interface SearchCanvasProps {
  /** The search's own set of undimmed cards; none outside a map search. */
  highlightNodeIds: ReadonlySet<Id> | null;
  highlightRelationshipIds: ReadonlySet<Id>;
  searchFocusNodeId: Id | null;
}

export interface SearchBindings {
  topBar: TopBarSearchProps;
  canvas: SearchCanvasProps;
}

/** `panToNode` centres a card in the view; each step through the matches calls it. */
export function useSearchBindings(panToNode: (id: Id) => void): SearchBindings {
  const query = useSearchStore((state) => state.query);
  const excludedFileTypes = useSearchStore((state) => state.excludedFileTypes);
  const filterConnected = useSearchStore((state) => state.filterConnected);
  const filterOrphaned = useSearchStore((state) => state.filterOrphaned);
  const totalMatches = useSearchStore((state) => state.matchList.length);
  const highlightNodeIds = useSearchStore((state) => state.highlightNodeIds);
  const highlightRelationshipIds = useSearchStore((state) => state.highlightRelationshipIds);
  const currentMatchIndex = useCurrentMatchNumber();
  const searchStatusMessage = useSearchStatusMessage();
  const searchFocusNodeId = useSearchFocusNodeId();
  const nodes = useNodeStore((state) => state.nodes);
  const fileTypes = useMemo(() => availableFileTypes(nodes), [nodes]);

  const centre = useCallback(
    (id: Id | null) => {
      if (id !== null) panToNode(id);
    },
    [panToNode],
  );
  const onNextMatch = useCallback(() => centre(useSearchStore.getState().nextMatch()), [centre]);
  const onPrevMatch = useCallback(() => centre(useSearchStore.getState().previousMatch()), [centre]);
  const onSearchSubmit = useCallback(() => centre(useSearchStore.getState().submit()), [centre]);
  const { changeQuery, toggleFileType, toggleConnected, toggleOrphaned, clearFilters } = useSearchStore.getState();

  const topBar = useMemo<TopBarSearchProps>(
    () => ({
      searchValue: query,
      onSearchChange: changeQuery,
      onSearchSubmit,
      searchStatusMessage,
      currentMatchIndex,
      totalMatches,
      onNextMatch,
      onPrevMatch,
      availableFileTypes: fileTypes,
      excludedFileTypes,
      onToggleFileType: toggleFileType,
      filterConnected,
      onToggleConnected: toggleConnected,
      filterOrphaned,
      onToggleOrphaned: toggleOrphaned,
      onClearFilters: clearFilters,
    }),
    [
      query,
      changeQuery,
      onSearchSubmit,
      searchStatusMessage,
      currentMatchIndex,
      totalMatches,
      onNextMatch,
      onPrevMatch,
      fileTypes,
      excludedFileTypes,
      toggleFileType,
      filterConnected,
      toggleConnected,
      filterOrphaned,
      toggleOrphaned,
      clearFilters,
    ],
  );
  const canvas = useMemo(
    () => ({ highlightNodeIds, highlightRelationshipIds, searchFocusNodeId }),
    [highlightNodeIds, highlightRelationshipIds, searchFocusNodeId],
  );
  return { topBar, canvas };
}
