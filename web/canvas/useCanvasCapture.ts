// The canvas's image capture: the whole map as the screen shows it, drawn off screen by the
// capture's workers. The map on screen is never touched, so the view the user sees stays
// as it is and keeps answering while a large picture is drawn. A picture that cannot be
// drawn is a failure, never a blank picture handed on as a capture.

import type Konva from "konva";
import { useCallback, type RefObject } from "react";
import { useLatest } from "../ui";
import type { MapState } from "./capture";
import { loadCapture } from "./lazyCapture";
import type { ExportCanvasOptions, ExportCanvasResult } from "./canvasViewProps";
import { capturedPicture } from "./capturedPicture";

export function useCanvasCapture(stageRef: RefObject<Konva.Stage | null>, map: MapState) {
  const latestMap = useLatest(map);
  return useCallback(
    async (options: ExportCanvasOptions): Promise<ExportCanvasResult> => {
      if (!stageRef.current) throw new Error("Stage not ready");
      const { captureScene, drawPng } = await loadCapture();
      const scene = captureScene(latestMap.current, options);
      return capturedPicture(await drawPng(scene), scene.width, scene.height, options.format);
    },
    [latestMap, stageRef],
  );
}
