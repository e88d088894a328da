// The "grid" layer: the gradient background and, when shown, the grid lines. It never
// listens to the pointer; a press on it belongs to the stage.

import type Konva from "konva";
import { memo, useCallback, useMemo } from "react";
import { Layer, Rect, Shape } from "react-konva";
import { backgroundRect, GRID_SIZE, gridLines, type CanvasColours, type Rect as Area } from "./model";

interface GridLayerProps {
  area: Area;
  showGrid: boolean;
  colours: CanvasColours;
}

export const GridLayer = memo(function GridLayer({ area, showGrid, colours }: GridLayerProps) {
  const background = backgroundRect(area);
  const lines = useMemo(
    () => (showGrid ? gridLines(area, GRID_SIZE) : null),
    // Only a change of the visible area recomputes the lines.
    [showGrid, area.x, area.y, area.width, area.height],
  );

  // One shape strokes every line in a single path: far cheaper than a node per line.
  const drawLines = useCallback(
    (context: Konva.Context, shape: Konva.Shape) => {
      if (!lines) return;
      context.beginPath();
      for (const x of lines.xs) {
        context.moveTo(x, lines.top);
        context.lineTo(x, lines.bottom);
      }
      for (const y of lines.ys) {
        context.moveTo(lines.left, y);
        context.lineTo(lines.right, y);
      }
      context.strokeShape(shape);
    },
    [lines],
  );

  return (
    <Layer name="grid" listening={false}>
      <Rect
        x={background.x}
        y={background.y}
        width={background.width}
        height={background.height}
        fillLinearGradientStartPoint={{ x: 0, y: 0 }}
        fillLinearGradientEndPoint={{ x: background.width, y: background.height }}
        fillLinearGradientColorStops={[0, colours.backgroundFrom, 1, colours.backgroundTo]}
        listening={false}
        perfectDrawEnabled={false}
      />
      {lines ? (
        <Shape sceneFunc={drawLines} stroke={colours.grid} strokeWidth={1.1} opacity={0.6} listening={false} perfectDrawEnabled={false} />
      ) : null}
    </Layer>
  );
});
