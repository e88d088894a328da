// Strokes every grid line in one path: far cheaper than a node per line. The map's grid
// layer and the capture's drawing workers draw the grid with it.

import type Konva from "konva";
import type { GridLines } from "./model";

export function strokeGridLines(context: Konva.Context, shape: Konva.Shape, lines: GridLines): void {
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
}
