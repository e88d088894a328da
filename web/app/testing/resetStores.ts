// Puts every page store back to its state at page load, for tests. The page never
// imports it.

import { DEFAULT_PREFERENCES } from "../preferences/keys";
import { useDialogStore } from "../stores/dialogStore";
import { useHistoryStore } from "../stores/historyStore";
import { resetNodeRequests, useNodeStore } from "../stores/nodeStore";
import { usePreferencesStore } from "../stores/preferencesStore";
import { useProjectStore } from "../stores/projectStore";
import { resetRelationshipRequests, useRelationshipStore } from "../stores/relationshipStore";
import { useViewDialogStore } from "../stores/viewDialogStore";
import { useSearchStore } from "../stores/searchStore";
import { useViewStore } from "../stores/viewStore";

export function resetStores(): void {
  useProjectStore.setState({
    projects: [],
    filteredProjects: [],
    currentProjectId: null,
    isLoading: false,
    isSwitching: false,
  });
  resetNodeRequests();
  useNodeStore.setState({ nodes: [] });
  resetRelationshipRequests();
  useRelationshipStore.setState({ relationships: [] });
  useHistoryStore.getState().clear();
  useViewStore.setState(useViewStore.getInitialState(), true);
  useDialogStore.setState(useDialogStore.getInitialState(), true);
  useViewDialogStore.setState(useViewDialogStore.getInitialState(), true);
  useSearchStore.setState(useSearchStore.getInitialState(), true);
  usePreferencesStore.setState({
    ...DEFAULT_PREFERENCES,
    privilegeTerms: [...DEFAULT_PREFERENCES.privilegeTerms],
    effectiveTheme: "light",
    isLoading: true,
  });
  document.documentElement.classList.remove("light", "dark");
}
