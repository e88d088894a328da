// Which cards and arrows are near enough to the visible area to be drawn. It may keep too
// much, never too little: a shape that can reach the area is always kept.

import { CULL_MARGIN, NODE_HEIGHT, NODE_WIDTH } from "./constants";
import type { ArrowPath } from "./geometry";
import type { Rect } from "./viewportMath";

export interface Bounds {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** Map units the culling bounds snap outwards to, so that most pan frames keep the same bounds. */
export const CULL_STEP = 100;

export function cullBounds(area: Rect, margin: number = CULL_MARGIN): Bounds {
  return { left: area.x - margin, top: area.y - margin, right: area.x + area.width + margin, bottom: area.y + area.height + margin };
}

/** The bounds widened to the next multiples of the step: they still hold the given ones. */
export function snapBounds(bounds: Bounds, step: number = CULL_STEP): Bounds {
  return {
    left: Math.floor(bounds.left / step) * step,
    top: Math.floor(bounds.top / step) * step,
    right: Math.ceil(bounds.right / step) * step,
    bottom: Math.ceil(bounds.bottom / step) * step,
  };
}

export function sameBounds(a: Bounds | null, b: Bounds | null): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  return a.left === b.left && a.top === b.top && a.right === b.right && a.bottom === b.bottom;
}

function overlaps(bounds: Bounds, left: number, top: number, right: number, bottom: number): boolean {
  return right >= bounds.left && left <= bounds.right && bottom >= bounds.top && top <= bounds.bottom;
}

export function isCardVisible(node: { posX: number; posY: number }, bounds: Bounds): boolean {
  return overlaps(bounds, node.posX, node.posY, node.posX + NODE_WIDTH, node.posY + NODE_HEIGHT);
}

/**
 * The cards to draw, in list order (the drawing order): those near the view and the ones
 * always kept. Null bounds keep every card.
 */
export function visibleCards<T extends { id: number; posX: number; posY: number }>(
  nodes: readonly T[],
  bounds: Bounds | null,
  keep: (id: number) => boolean = () => false,
): readonly T[] {
  if (!bounds) return nodes;
  const shown: T[] = [];
  for (const node of nodes) {
    if (isCardVisible(node, bounds) || keep(node.id)) shown.push(node);
  }
  return shown;
}

/**
 * A curve through three points stays inside their box widened by half its size at most
 * (tension 0.5), so this box holds the whole arrow.
 */
export function arrowBox(path: ArrowPath): Bounds {
  const { start, control, end } = path;
  const left = Math.min(start.x, control.x, end.x);
  const right = Math.max(start.x, control.x, end.x);
  const top = Math.min(start.y, control.y, end.y);
  const bottom = Math.max(start.y, control.y, end.y);
  const padX = (right - left) / 2;
  const padY = (bottom - top) / 2;
  return { left: left - padX, top: top - padY, right: right + padX, bottom: bottom + padY };
}

export function boxVisible(box: Bounds, bounds: Bounds): boolean {
  return overlaps(bounds, box.left, box.top, box.right, box.bottom);
}

/** A 2-D affine transform as canvases hold it: (x, y) goes to (a x + c y + e, b x + d y + f). */
export interface Affine {
  a: number;
  b: number;
  c: number;
  d: number;
  e: number;
  f: number;
}

/** The transform that applies `inner` first and then `outer`. */
export function combine(outer: Affine, inner: Affine): Affine {
  return {
    a: outer.a * inner.a + outer.c * inner.b,
    b: outer.b * inner.a + outer.d * inner.b,
    c: outer.a * inner.c + outer.c * inner.d,
    d: outer.b * inner.c + outer.d * inner.d,
    e: outer.a * inner.e + outer.c * inner.f + outer.e,
    f: outer.b * inner.e + outer.d * inner.f + outer.f,
  };
}

/** Whether the box, placed by the transform, reaches into a canvas of the given size in pixels. */
export function reachesCanvas(box: Bounds, transform: Affine, width: number, height: number): boolean {
  const { a, b, c, d, e, f } = transform;
  let left = Infinity;
  let right = -Infinity;
  let top = Infinity;
  let bottom = -Infinity;
  for (const x of [box.left, box.right]) {
    for (const y of [box.top, box.bottom]) {
      const px = a * x + c * y + e;
      const py = b * x + d * y + f;
      left = Math.min(left, px);
      right = Math.max(right, px);
      top = Math.min(top, py);
      bottom = Math.max(bottom, py);
    }
  }
  return right >= 0 && left <= width && bottom >= 0 && top <= height;
}
