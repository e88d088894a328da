// The canvas's own keys: Space to pan, Mod+= / Mod+- to zoom about the pointer, Mod+G alone
// for the grid (with Shift or Alt, G belongs to the guides or the snap). Space and the zoom
// keys work wherever the focus is but in a text field; Mod+G is never taken from a field, a
// button or an open dialog. Behind a modal dialog none of them does anything.

import { useEffect, useState } from "react";
import { isModalDialogOpen, useLatest } from "../ui";
import { isKeyForCanvas, isOutsideTextEntry, KEY_STEP } from "./model";

interface CanvasKeyActions {
  zoomBy(factor: number): void;
  onToggleGrid?(): void;
  /** Space went up; answers whether it panned the map while held. */
  onSpaceReleased(): boolean;
}

const isSpace = (event: KeyboardEvent) => event.key === " " || event.code === "Space";

export function useCanvasKeys(actions: CanvasKeyActions): boolean {
  const [spaceHeld, setSpaceHeld] = useState(false);
  const latest = useLatest(actions);

  useEffect(() => {
    const down = (event: KeyboardEvent) => {
      if (isModalDialogOpen() || !isOutsideTextEntry(event.target)) return;
      const modifier = event.metaKey || event.ctrlKey;
      const key = event.key.toLowerCase();
      if (isSpace(event)) {
        // A focused control keeps its Space unless the Space pans the map (see the key up).
        if (isKeyForCanvas(event.target)) event.preventDefault();
        setSpaceHeld(true);
      } else if (modifier && (key === "+" || key === "=" || key === "-")) {
        event.preventDefault();
        latest.current.zoomBy(key === "-" ? 1 / KEY_STEP : KEY_STEP);
      } else if (modifier && !event.shiftKey && !event.altKey && key === "g" && isKeyForCanvas(event.target)) {
        event.preventDefault();
        latest.current.onToggleGrid?.();
      }
    };
    const up = (event: KeyboardEvent) => {
      if (!isSpace(event)) return;
      // Released wherever the focus went, so the map is never left in pan mode.
      setSpaceHeld(false);
      // A Space that panned the map was the map's: it does not also press a focused button.
      if (latest.current.onSpaceReleased()) event.preventDefault();
    };
    window.addEventListener("keydown", down);
    window.addEventListener("keyup", up);
    return () => {
      window.removeEventListener("keydown", down);
      window.removeEventListener("keyup", up);
    };
  }, [latest]);

  return spaceHeld;
}
