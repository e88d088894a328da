// Escape anywhere in the window, text fields included, clears the selection (and the search,
// once it has one): the root's own listener beside the keyboard hook's rules.

import { useEffect } from "react";
import { useViewStore } from "../stores/viewStore";

export function useEscapeClears(clearSearch?: () => void): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      useViewStore.getState().clearSelection();
      clearSearch?.();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [clearSearch]);
}
