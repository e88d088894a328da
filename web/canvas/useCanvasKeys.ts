// The canvas's own keys: Space to pan, Mod+= / Mod+- to zoom about the pointer, Mod+G alone
// for the grid (with Shift or Alt, G belongs to the guides or the snap). Space and Mod+G are
// never taken from a field, a button or an open dialog; the zoom keys work wherever the
// focus is but in a field. Behind a modal dialog none of them does anything.

import { useEffect, useState } from "react";
import { isModalDialogOpen, useLatest } from "../ui";
import { isKeyForCanvas, isZoomKeyForCanvas, KEY_STEP } from "./model";

interface CanvasKeyActions {
  zoomBy(factor: number): void;
  onToggleGrid?(): void;
  onSpaceReleased(): void;
}

const isSpace = (event: KeyboardEvent) => event.key === " " || event.code === "Space";

export function useCanvasKeys(actions: CanvasKeyActions): boolean {
  const [spaceHeld, setSpaceHeld] = useState(false);
  const latest = useLatest(actions);

  useEffect(() => {
    const down = (event: KeyboardEvent) => {
      if (isModalDialogOpen()) return;
      const modifier = event.metaKey || event.ctrlKey;
      const key = event.key.toLowerCase();
      if (modifier && (key === "+" || key === "=" || key === "-")) {
        if (!isZoomKeyForCanvas(event.target)) return;
        event.preventDefault();
        latest.current.zoomBy(key === "-" ? 1 / KEY_STEP : KEY_STEP);
        return;
      }
      if (!isKeyForCanvas(event.target)) return;
      if (isSpace(event)) {
        event.preventDefault();
        setSpaceHeld(true);
      } else if (modifier && !event.shiftKey && !event.altKey && key === "g") {
        event.preventDefault();
        latest.current.onToggleGrid?.();
      }
    };
    const up = (event: KeyboardEvent) => {
      if (!isSpace(event)) return;
      // Released wherever the focus went, so the map is never left in pan mode.
      setSpaceHeld(false);
      latest.current.onSpaceReleased();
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
