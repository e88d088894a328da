// The canvas's own keys: Space to pan, Mod+= / Mod+- to zoom about the pointer, Mod+G alone
// for the grid (with Shift or Alt, G belongs to the guides or the snap). Keys aimed at a
// field, a button or an open dialog are never taken from them.

import { useEffect, useState } from "react";
import { useLatest } from "../ui";
import { isKeyForCanvas, KEY_STEP } from "./model";

interface CanvasKeyActions {
  zoomBy(factor: number): void;
  onToggleGrid?(): void;
  onSpaceReleased(): void;
}

export function useCanvasKeys(actions: CanvasKeyActions): boolean {
  const [spaceHeld, setSpaceHeld] = useState(false);
  const latest = useLatest(actions);

  useEffect(() => {
    const down = (event: KeyboardEvent) => {
      if (!isKeyForCanvas(event.target)) return;
      const modifier = event.metaKey || event.ctrlKey;
      if (event.key === " " || event.code === "Space") {
        event.preventDefault();
        setSpaceHeld(true);
      } else if (modifier && (event.key === "+" || event.key === "=")) {
        event.preventDefault();
        latest.current.zoomBy(KEY_STEP);
      } else if (modifier && event.key === "-") {
        event.preventDefault();
        latest.current.zoomBy(1 / KEY_STEP);
      } else if (modifier && !event.shiftKey && !event.altKey && event.key.toLowerCase() === "g") {
        event.preventDefault();
        latest.current.onToggleGrid?.();
      }
    };
    const up = (event: KeyboardEvent) => {
      if (event.key !== " " && event.code !== "Space") return;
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
