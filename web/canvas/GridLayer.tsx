// The "grid" layer: the gradient background and, when shown, the grid lines. It never
// listens to the pointer; a press on it belongs to the stage.

import { memo, useMemo } from "react";
import { Layer } from "./konvaElements";
import { GRID_SIZE, gridLines, type CanvasColours, type Rect as Area } from "./model";
import { backgroundPart, gridPart } from "./parts";
import { PartShape } from "./PartShape";

interface GridLayerProps {
  area: Area;
  showGrid: boolean;
  colours: CanvasColours;
}

export const GridLayer = memo(function GridLayer({ area, showGrid, colours }: GridLayerProps) {
  const background = useMemo(() => backgroundPart(area, colours), [area, colours]);
  const grid = useMemo(
    () => (showGrid ? gridPart(gridLines(area, GRID_SIZE), colours) : null),
    // Only a change of the visible area recomputes the lines.
    [showGrid, area.x, area.y, area.width, area.height, colours],
  );
  return (
    <Layer name="grid" listening={false}>
      <PartShape part={background} />
      {grid ? <PartShape part={grid} /> : null}
    </Layer>
  );
});
