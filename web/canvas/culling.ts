// Which cards and arrows are near enough to the visible area to be drawn.

import { CULL_MARGIN, NODE_HEIGHT, NODE_WIDTH } from "./constants";
import type { ArrowPath } from "./geometry";
import type { Rect } from "./viewportMath";

export interface Bounds {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export function cullBounds(area: Rect, margin: number = CULL_MARGIN): Bounds {
  return { left: area.x - margin, top: area.y - margin, right: area.x + area.width + margin, bottom: area.y + area.height + margin };
}

function overlaps(bounds: Bounds, left: number, top: number, right: number, bottom: number): boolean {
  return right >= bounds.left && left <= bounds.right && bottom >= bounds.top && top <= bounds.bottom;
}

export function isCardVisible(node: { posX: number; posY: number }, bounds: Bounds): boolean {
  return overlaps(bounds, node.posX, node.posY, node.posX + NODE_WIDTH, node.posY + NODE_HEIGHT);
}

/**
 * A curve through three points stays inside their box widened by half its size at most
 * (tension 0.5), so an arrow is kept when that widened box meets the bounds.
 */
export function isArrowVisible(path: ArrowPath, bounds: Bounds): boolean {
  const xs = [path.start.x, path.control.x, path.end.x];
  const ys = [path.start.y, path.control.y, path.end.y];
  const left = Math.min(...xs);
  const right = Math.max(...xs);
  const top = Math.min(...ys);
  const bottom = Math.max(...ys);
  const padX = (right - left) / 2;
  const padY = (bottom - top) / 2;
  return overlaps(bounds, left - padX, top - padY, right + padX, bottom + padY);
}
