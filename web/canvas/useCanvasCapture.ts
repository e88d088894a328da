// Renders the whole map to a picture: every card (no culling), with the capture's own
// choice of grid, icons, labels, shields and scores. The view the user sees is put back
// afterwards, even when the capture fails. A map too large for the web view is drawn at a
// smaller scale, and a picture that still does not come out is a failure, never a blank
// picture handed on as a capture.

import type Konva from "konva";
import { useCallback, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import type { FileNode } from "@contract";
import { nextFrame, useLatest } from "../ui";
import { captureLayout, captureScale, svgWrapping } from "./model";
import type { CaptureOverrides, ExportCanvasOptions, ExportCanvasResult } from "./canvasViewProps";

export function useCanvasCapture(stageRef: RefObject<Konva.Stage | null>, nodes: FileNode[]) {
  const [overrides, setOverrides] = useState<CaptureOverrides | null>(null);
  const latestNodes = useLatest(nodes);

  const exportCanvas = useCallback(
    async (options: ExportCanvasOptions): Promise<ExportCanvasResult> => {
      const stage = stageRef.current;
      if (!stage) throw new Error("Stage not ready");
      const padding = options.padding ?? 40;
      const box = captureLayout(latestNodes.current, 1, 0);
      const scale = captureScale(box.width, box.height, options.scale || 2, padding);
      if (scale <= 0) throw new Error("The map is too large to draw");
      const layout = captureLayout(latestNodes.current, scale, padding);

      flushSync(() =>
        setOverrides({
          showGrid: Boolean(options.includeGrid),
          showIcons: Boolean(options.includeIcons),
          showLabels: Boolean(options.includeLabels),
          showPrivilege: Boolean(options.includePrivilege),
          showCritical: Boolean(options.includeCriticalScores),
          area: {
            x: layout.minX - padding / scale,
            y: layout.minY - padding / scale,
            width: layout.width / scale,
            height: layout.height / scale,
          },
        }),
      );
      await nextFrame();

      const savedScale = stage.scale();
      const savedPosition = stage.position();
      let png: string;
      try {
        stage.scale({ x: scale, y: scale });
        stage.position({ x: layout.stageX, y: layout.stageY });
        png = stage.toDataURL({ x: 0, y: 0, width: layout.width, height: layout.height, pixelRatio: 1 });
      } finally {
        stage.scale(savedScale);
        stage.position(savedPosition);
        stage.batchDraw();
        flushSync(() => setOverrides(null));
        await nextFrame();
      }
      // A canvas the web view could not allocate answers "data:," instead of failing.
      if (!png.startsWith("data:image/png")) throw new Error("The map picture could not be drawn");
      const dataUrl = options.format === "svg" ? svgWrapping(png, layout.width, layout.height) : png;
      return { dataUrl, width: layout.width, height: layout.height };
    },
    [latestNodes, stageRef],
  );

  return { overrides, exportCanvas };
}
