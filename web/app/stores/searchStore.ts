// The search's state in memory: the query text, the three filters, what the last run found
// and where the user stands in its match list. A run happens only when the text or a filter
// changes, never when nodes or relationships change; it reads the current records from
// their stores at that moment. It never stores anything and never issues a command.

import { create } from "zustand";
import { runSearch, type SearchFilters, type SearchMode, type SearchResult } from "../../search";
import type { Id } from "../types";
import { useNodeStore } from "./nodeStore";
import { useProjectStore } from "./projectStore";
import { useRelationshipStore } from "./relationshipStore";
import { useViewStore } from "./viewStore";

const NO_IDS: ReadonlySet<Id> = new Set();
const NO_TYPES: ReadonlySet<string> = new Set();
const NO_MATCHES: readonly Id[] = [];

export const NO_MATCHES_MESSAGE = "No matches found";

export interface SearchState {
  query: string;
  mode: SearchMode | null;
  /** The nodes the last run matched. */
  matchedNodeIds: ReadonlySet<Id>;
  /** The relationships the last run matched, drawn in the highlight colour. */
  highlightRelationshipIds: ReadonlySet<Id>;
  /** The cards left undimmed: the matched nodes and both ends of each matched relationship;
   *  none outside a map search, so nothing is dimmed. */
  highlightNodeIds: ReadonlySet<Id> | null;
  noMatches: boolean;
  /** The matched node ids ordered by file name. */
  matchList: readonly Id[];
  /** From 0, into the match list. */
  matchIndex: number;
  excludedFileTypes: ReadonlySet<string>;
  filterConnected: boolean;
  filterOrphaned: boolean;

  /** The search field changed: a blank text clears the search, any other runs it. */
  changeQuery(text: string): void;
  toggleFileType(fileType: string): void;
  toggleConnected(): void;
  toggleOrphaned(): void;
  clearFilters(): void;
  /** Steps on, wrapping round; the node to centre, or none when there is nothing to step through. */
  nextMatch(): Id | null;
  /** Steps back, wrapping round; the node to centre, or none. */
  previousMatch(): Id | null;
  /** Enter in the field: a step on while anything is highlighted; the node to centre, or none. */
  submit(): Id | null;
  /** Empties the text and the results and puts every filter back to its default. */
  clearSearch(): void;
}

type ResultFields = Pick<
  SearchState,
  "mode" | "matchedNodeIds" | "highlightRelationshipIds" | "highlightNodeIds" | "noMatches" | "matchList" | "matchIndex"
>;

const CLEARED: ResultFields = {
  mode: null,
  matchedNodeIds: NO_IDS,
  highlightRelationshipIds: NO_IDS,
  highlightNodeIds: null,
  noMatches: false,
  matchList: NO_MATCHES,
  matchIndex: 0,
};

function filtersOf(state: SearchState): SearchFilters {
  return {
    excludedFileTypes: state.excludedFileTypes,
    filterConnected: state.filterConnected,
    filterOrphaned: state.filterOrphaned,
  };
}

function isDefault(filters: SearchFilters): boolean {
  return filters.excludedFileTypes.size === 0 && filters.filterConnected && filters.filterOrphaned;
}

function resultFields(result: SearchResult): ResultFields {
  return {
    mode: result.mode,
    matchedNodeIds: result.nodeIds,
    highlightRelationshipIds: result.relationshipIds,
    highlightNodeIds: result.highlightNodeIds,
    noMatches: result.noMatches,
    matchList: result.matchList,
    matchIndex: 0,
  };
}

export const useSearchStore = create<SearchState>()((set, get) => {
  const filterProjects = (term?: string | null) => useProjectStore.getState().filterProjects(term);

  /** Runs the search over the records as they are now, with these filters, and shows its result. */
  const run = (text: string, filters: SearchFilters) => {
    const result = runSearch(
      text,
      filters,
      useNodeStore.getState().nodes,
      useRelationshipStore.getState().relationships,
      useProjectStore.getState().projects,
    );
    if (result.mode === null) {
      get().clearSearch();
      return;
    }
    if (result.mode === "project") {
      filterProjects(result.projectTerm ?? "");
    } else {
      filterProjects();
      // A map search takes the place of the inspector's relationship highlight.
      useViewStore.getState().setHighlightActive(false);
    }
    set({ ...filters, ...resultFields(result) });
  };

  /** A filter changed: search again while anything is left to search for, else clear. */
  const refilter = (filters: SearchFilters) => {
    if (!isDefault(filters) || get().query !== "") run(get().query, filters);
    else get().clearSearch();
  };

  const step = (next: (index: number, count: number) => number) => (): Id | null => {
    const { matchList, matchIndex } = get();
    if (matchList.length === 0) return null;
    const index = next(matchIndex, matchList.length);
    set({ matchIndex: index });
    return matchList[index];
  };

  return {
    query: "",
    ...CLEARED,
    excludedFileTypes: NO_TYPES,
    filterConnected: true,
    filterOrphaned: true,

    changeQuery(text) {
      set({ query: text });
      if (text.trim() === "") get().clearSearch();
      else run(text, filtersOf(get()));
    },
    toggleFileType(fileType) {
      const excluded = new Set(get().excludedFileTypes);
      if (!excluded.delete(fileType)) excluded.add(fileType);
      refilter({ ...filtersOf(get()), excludedFileTypes: excluded });
    },
    toggleConnected() {
      refilter({ ...filtersOf(get()), filterConnected: !get().filterConnected });
    },
    toggleOrphaned() {
      refilter({ ...filtersOf(get()), filterOrphaned: !get().filterOrphaned });
    },
    clearFilters() {
      refilter({ excludedFileTypes: NO_TYPES, filterConnected: true, filterOrphaned: true });
    },
    nextMatch: step((index, count) => (index + 1) % count),
    previousMatch: step((index, count) => (index - 1 + count) % count),
    submit() {
      const { matchedNodeIds, highlightRelationshipIds } = get();
      if (matchedNodeIds.size === 0 && highlightRelationshipIds.size === 0) return null;
      return get().nextMatch();
    },
    clearSearch() {
      const state = get();
      filterProjects();
      set({
        query: "",
        ...CLEARED,
        // Each filter is put back only when it is off its default, so an idle filter keeps its value.
        ...(state.excludedFileTypes.size > 0 ? { excludedFileTypes: NO_TYPES } : {}),
        ...(state.filterConnected ? {} : { filterConnected: true }),
        ...(state.filterOrphaned ? {} : { filterOrphaned: true }),
      });
    },
  };
});

// ----- selectors -----

/** The node drawn with the focus outline: the one at the current index, if any. */
export function selectSearchFocusNodeId(state: SearchState): Id | null {
  return state.matchList[state.matchIndex] ?? null;
}

/** The text beside the search field: the no-matches notice, or none. */
export function selectSearchStatusMessage(state: SearchState): string | null {
  return state.noMatches ? NO_MATCHES_MESSAGE : null;
}

/** The counter's first number, from 1; none while there is no match list. */
export function selectCurrentMatchNumber(state: SearchState): number | null {
  return state.matchList.length > 0 ? state.matchIndex + 1 : null;
}

export const useSearchFocusNodeId = () => useSearchStore(selectSearchFocusNodeId);
export const useSearchStatusMessage = () => useSearchStore(selectSearchStatusMessage);
export const useCurrentMatchNumber = () => useSearchStore(selectCurrentMatchNumber);
