// Snapping a dragged card's corner to the grid. It never snaps while the grid is hidden.

import { GRID_SIZE } from "./constants";
import type { Point } from "./viewportMath";

/** Snaps only while snapping is on and the grid is shown; a grid size of 0 means the default. */
export function snapPosition(position: Point, snapToGrid: boolean, gridVisible: boolean, gridSize: number = GRID_SIZE): Point {
  if (!snapToGrid || !gridVisible) return position;
  const step = gridSize || GRID_SIZE;
  return { x: Math.round(position.x / step) * step, y: Math.round(position.y / step) * step };
}
