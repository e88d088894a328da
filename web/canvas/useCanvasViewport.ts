// The canvas's own copy of the viewport: it follows the root's viewport, changes at once
// for the canvas's zooms, pans and animation frames, and reports what the user changed. It
// never reports a pan frame by frame; only the pan's end.

import type Konva from "konva";
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import { useLatest } from "../ui";
import { ANIMATION_MS, animationFrame, zoomAboutPoint, type Viewport } from "./model";

export function useCanvasViewport(
  input: Viewport,
  stageRef: RefObject<Konva.Stage | null>,
  onViewportChange: ((viewport: Viewport) => void) | undefined,
) {
  const [view, setViewState] = useState<Viewport>(input);
  const viewRef = useRef(view);
  const report = useLatest(onViewportChange);
  const animation = useRef<number | null>(null);

  const setView = useCallback((next: Viewport) => {
    viewRef.current = next;
    setViewState(next);
  }, []);

  const stopAnimation = useCallback(() => {
    if (animation.current !== null) cancelAnimationFrame(animation.current);
    animation.current = null;
  }, []);

  const { zoom, gridVisible } = input;
  const { x, y } = input.pan;
  useEffect(() => {
    stopAnimation();
    // The copy already shows these values when the canvas is first made: a new but equal
    // object would only draw every layer again.
    const shown = viewRef.current;
    if (shown.zoom === zoom && shown.pan.x === x && shown.pan.y === y && shown.gridVisible === gridVisible) return;
    setView({ zoom, pan: { x, y }, gridVisible });
  }, [zoom, x, y, gridVisible, setView, stopAnimation]);

  useEffect(() => stopAnimation, [stopAnimation]);

  /** Changes the copy and tells the root. */
  const commit = useCallback(
    (next: Viewport) => {
      setView(next);
      report.current?.(next);
    },
    [report, setView],
  );

  const zoomBy = useCallback(
    (factor: number) => {
      const stage = stageRef.current;
      if (!stage) return;
      stopAnimation();
      const pointer = stage.getPointerPosition() ?? { x: 0, y: 0 };
      // The stage takes the copy's position only when React next draws, so quick wheel
      // steps must start from the copy; only a stage being dragged runs ahead of it.
      const latest = viewRef.current;
      const current = stage.isDragging() ? { ...latest, pan: stage.position() } : latest;
      commit(zoomAboutPoint(current, factor, pointer));
    },
    [commit, stageRef, stopAnimation],
  );

  const animateTo = useCallback(
    (target: Viewport) => {
      stopAnimation();
      const from = viewRef.current;
      const started = performance.now();
      const step = (now: number) => {
        const frame = animationFrame(from, target, now - started, ANIMATION_MS);
        setView(frame.viewport);
        if (frame.done) {
          animation.current = null;
          report.current?.(target);
          return;
        }
        animation.current = requestAnimationFrame(step);
      };
      animation.current = requestAnimationFrame(step);
    },
    [report, setView, stopAnimation],
  );

  /** The stage is being dragged: the copy follows without telling the root yet. */
  const followPan = useCallback(
    (pan: { x: number; y: number }) => {
      stopAnimation();
      setView({ ...viewRef.current, pan });
    },
    [setView, stopAnimation],
  );

  /** A pan ended: the stage's position becomes the viewport, reported to the root. */
  const endPan = useCallback(
    (pan: { x: number; y: number }) => commit({ ...viewRef.current, pan }),
    [commit],
  );

  return { view, viewRef, zoomBy, animateTo, followPan, endPan, stopAnimation };
}
