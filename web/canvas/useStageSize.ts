// The size of the stage's canvases, which may be larger than the frame that shows them (the
// frame clips the rest). A side panel sliding in or out changes the frame's size on every
// frame of its slide; reallocating the stage's canvases each time held up those frames. So
// the canvases grow at once when the frame outgrows them, to the window's size, and shrink
// back to the frame only after it has kept its size for a second. The map's own arithmetic
// (visible area, fitting) always uses the frame's size, never this one.

import { useEffect, useRef, useState } from "react";
import type { ElementSize } from "../ui";

const SETTLE_MS = 1000;

const fits = (inner: ElementSize, outer: ElementSize) => inner.width <= outer.width && inner.height <= outer.height;

/**
 * The canvases' next size: as they are while the frame fits, else grown to hold the frame
 * and, when it is larger, the window. Canvases not sized yet (1 × 1) take the frame's size.
 */
export function grownStageSize(stage: ElementSize, frame: ElementSize, room: ElementSize): ElementSize {
  if (fits(frame, stage)) return stage;
  if (stage.width <= 1 && stage.height <= 1) return frame;
  return { width: Math.max(frame.width, room.width, stage.width), height: Math.max(frame.height, room.height, stage.height) };
}

export function useStageSize(frame: ElementSize): ElementSize {
  const stage = useRef(frame);
  const [, settled] = useState(0);
  stage.current = grownStageSize(stage.current, frame, { width: window.innerWidth, height: window.innerHeight });
  const current = stage.current;
  const larger = current.width !== frame.width || current.height !== frame.height;
  useEffect(() => {
    if (!larger) return;
    const timer = setTimeout(() => {
      stage.current = frame;
      settled((count) => count + 1);
    }, SETTLE_MS);
    return () => clearTimeout(timer);
  }, [larger, frame]);
  return current;
}
