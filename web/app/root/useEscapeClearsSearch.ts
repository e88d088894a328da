// The root's own Escape: wherever the focus is, text fields included, Escape ends the
// selection and clears the search with its filters. It only listens; it never stops the key
// from reaching the keyboard hook or the field. Behind a modal dialog it does nothing.

import { useEffect } from "react";
import { isModalDialogOpen } from "../../ui";
import { useSearchStore } from "../stores/searchStore";
import { useViewStore } from "../stores/viewStore";

export function useEscapeClearsSearch(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || isModalDialogOpen()) return;
      useViewStore.getState().clearSelection();
      useSearchStore.getState().clearSearch();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
