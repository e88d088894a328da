// Where the label picker opens inside the canvas element so that it stays on screen. It is
// given the element's size and never measures anything itself.

import type { Point, Size } from "./viewportMath";

const UNMEASURED = 300;

export function labelPickerPosition(click: Point, element: Size | null): Point {
  const width = element?.width || UNMEASURED;
  const height = element?.height || UNMEASURED;
  return { x: Math.min(click.x, Math.max(8, width - 220)), y: Math.min(click.y, Math.max(8, height - 200)) };
}
