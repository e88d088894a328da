// The grid lines of the visible area plus a margin, and the theme colours of the
// background. It computes only and never draws.

import { BACKGROUND_MARGIN, GRID_MARGIN } from "./constants";
import type { Rect } from "./viewportMath";

export interface GridLines {
  /** x of every vertical line, in map units. */
  xs: number[];
  /** y of every horizontal line. */
  ys: number[];
  /** The span every line covers: vertical lines run from top to bottom, horizontal ones from left to right. */
  left: number;
  right: number;
  top: number;
  bottom: number;
}

function steps(from: number, to: number, step: number): number[] {
  const values: number[] = [];
  for (let k = Math.floor(from / step); k * step <= to; k++) values.push(k * step);
  return values;
}

export function gridLines(area: Rect, step: number, margin: number = GRID_MARGIN): GridLines {
  const left = area.x - margin;
  const top = area.y - margin;
  const right = area.x + area.width + margin;
  const bottom = area.y + area.height + margin;
  return {
    xs: steps(left, right, step),
    ys: steps(top, bottom, step),
    left: Math.floor(left / step) * step,
    right,
    top: Math.floor(top / step) * step,
    bottom,
  };
}

/** The background rectangle: the visible area plus a wide margin on each side. */
export function backgroundRect(area: Rect): Rect {
  return {
    x: area.x - BACKGROUND_MARGIN,
    y: area.y - BACKGROUND_MARGIN,
    width: area.width + 2 * BACKGROUND_MARGIN,
    height: area.height + 2 * BACKGROUND_MARGIN,
  };
}

export interface CanvasColours {
  backgroundFrom: string;
  backgroundTo: string;
  grid: string;
}

/** The palette the map is drawn in; the root resolves the theme setting to one of these. */
export type CanvasTheme = "light" | "dark";

export function canvasColours(theme: CanvasTheme): CanvasColours {
  return theme === "dark"
    ? { backgroundFrom: "#1f2937", backgroundTo: "#1a2332", grid: "#374151" }
    : { backgroundFrom: "#ffffff", backgroundTo: "#f1f5f9", grid: "#cbd5e1" };
}
