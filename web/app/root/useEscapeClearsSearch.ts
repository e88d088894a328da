// The root's own Escape: wherever the focus is, text fields included, Escape ends the
// selection and clears the search with its filters. It only listens; it never stops the key
// from reaching the keyboard hook or the field.

import { useEffect } from "react";
import { useSearchStore } from "../stores/searchStore";
import { useViewStore } from "../stores/viewStore";

export function useEscapeClearsSearch(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      useViewStore.getState().clearSelection();
      useSearchStore.getState().clearSearch();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
