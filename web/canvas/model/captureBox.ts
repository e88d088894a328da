// The map region an image capture covers: every card, every arrow's curve and heads, every
// label shown, and always the map origin. It measures only and never draws.

import type { FileNode } from "@contract";
import { NODE_HEIGHT, NODE_WIDTH } from "./constants";
import type { Bounds } from "./culling";
import type { ArrowPath } from "./geometry";
import type { Point } from "./viewportMath";

export interface CaptureLayout {
  minX: number;
  minY: number;
  width: number;
  height: number;
  stageX: number;
  stageY: number;
}

/** The union of the boxes, the origin's card-sized corner included, at `scale` with `padding` around. */
export function captureLayout(boxes: Iterable<Bounds>, scale: number, padding: number): CaptureLayout {
  let minX = 0;
  let minY = 0;
  let maxX = NODE_WIDTH;
  let maxY = NODE_HEIGHT;
  for (const box of boxes) {
    minX = Math.min(minX, box.left);
    minY = Math.min(minY, box.top);
    maxX = Math.max(maxX, box.right);
    maxY = Math.max(maxY, box.bottom);
  }
  return {
    minX,
    minY,
    width: (maxX - minX) * scale + 2 * padding,
    height: (maxY - minY) * scale + 2 * padding,
    stageX: padding - minX * scale,
    stageY: padding - minY * scale,
  };
}

export function cardBounds(node: Pick<FileNode, "posX" | "posY">): Bounds {
  return { left: node.posX, top: node.posY, right: node.posX + NODE_WIDTH, bottom: node.posY + NODE_HEIGHT };
}

/** A label of the given size centred on a point; its outline's outer half included. */
export function labelBounds(centre: Point, size: { width: number; height: number }, outline = 1): Bounds {
  const halfWidth = size.width / 2 + outline / 2;
  const halfHeight = size.height / 2 + outline / 2;
  return { left: centre.x - halfWidth, top: centre.y - halfHeight, right: centre.x + halfWidth, bottom: centre.y + halfHeight };
}

export interface ArrowInk {
  /** The line's width; the heads are as long as they are wide. */
  width: number;
  headSize: number;
  headAtStart: boolean;
}

/** The curve's tension, as the map draws it through its three points. */
export const ARROW_TENSION = 0.5;

interface Quadratic {
  from: Point;
  via: Point;
  to: Point;
}

const along = (q: Quadratic, t: number): Point => {
  const u = 1 - t;
  return {
    x: u * u * q.from.x + 2 * u * t * q.via.x + t * t * q.to.x,
    y: u * u * q.from.y + 2 * u * t * q.via.y + t * t * q.to.y,
  };
};

/**
 * The two quadratic pieces the curve is drawn as: through the control point, with the
 * pieces' inner handles on the line parallel to start–end, split by the sides' lengths.
 */
function curvePieces({ start, control, end }: ArrowPath): [Quadratic, Quadratic] {
  const d01 = Math.hypot(control.x - start.x, control.y - start.y);
  const d12 = Math.hypot(end.x - control.x, end.y - control.y);
  const sum = d01 + d12;
  const fa = sum ? (ARROW_TENSION * d01) / sum : 0;
  const fb = sum ? (ARROW_TENSION * d12) / sum : 0;
  const dx = end.x - start.x;
  const dy = end.y - start.y;
  return [
    { from: start, via: { x: control.x - fa * dx, y: control.y - fa * dy }, to: control },
    { from: control, via: { x: control.x + fb * dx, y: control.y + fb * dy }, to: end },
  ];
}

/** The piece's ends and its turning points on either axis: its exact extent. */
function quadraticPoints(q: Quadratic): Point[] {
  const points = [q.from, q.to];
  for (const axis of ["x", "y"] as const) {
    const denominator = q.from[axis] - 2 * q.via[axis] + q.to[axis];
    if (!denominator) continue;
    const t = (q.from[axis] - q.via[axis]) / denominator;
    if (t > 0 && t < 1) points.push(along(q, t));
  }
  return points;
}

function quadraticLength(q: Quadratic): number {
  let length = 0;
  let previous = q.from;
  for (let i = 1; i <= 32; i++) {
    const point = along(q, i / 32);
    length += Math.hypot(point.x - previous.x, point.y - previous.y);
    previous = point;
  }
  return length;
}

/** A head's three corners: its tip at `tip`, pointing away from `from`. */
function headCorners(tip: Point, from: Point, size: number): Point[] {
  const dx = tip.x - from.x;
  const dy = tip.y - from.y;
  const length = Math.hypot(dx, dy);
  if (!length) return [tip];
  const ux = dx / length;
  const uy = dy / length;
  const back = { x: tip.x - size * ux, y: tip.y - size * uy };
  return [tip, { x: back.x - (size / 2) * uy, y: back.y + (size / 2) * ux }, { x: back.x + (size / 2) * uy, y: back.y - (size / 2) * ux }];
}

/**
 * Where an arrow's ink reaches: the curve with half the line's width on either side, and
 * each head with the reach of its pointed outline joins.
 */
export function arrowBounds(path: ArrowPath, ink: ArrowInk): Bounds {
  const [first, last] = curvePieces(path);
  const curve = [...quadraticPoints(first), ...quadraticPoints(last)];
  // The end head points along the last piece's final stretch of one head's length; the
  // start head away from the middle of the first piece's handles.
  const lastLength = quadraticLength(last);
  const before = along(last, lastLength ? Math.max(0, 1 - ink.headSize / lastLength) : 0);
  const heads = headCorners(path.end, before, ink.headSize);
  if (ink.headAtStart) {
    const middle = { x: (first.via.x + first.to.x) / 2, y: (first.via.y + first.to.y) / 2 };
    heads.push(...headCorners(path.start, middle, ink.headSize));
  }
  // A mitred corner of angle a reaches (width / 2) / sin(a / 2) past the outline; a head as
  // long as it is wide has its sharpest corner at the tip.
  const halfTip = Math.atan(0.5);
  const sharpest = Math.min(halfTip, Math.PI / 4 - halfTip / 2);
  const headReach = (ink.width / 2) * Math.min(10, 1 / Math.sin(sharpest));
  const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  const add = (points: readonly Point[], reach: number) => {
    for (const point of points) {
      box.left = Math.min(box.left, point.x - reach);
      box.top = Math.min(box.top, point.y - reach);
      box.right = Math.max(box.right, point.x + reach);
      box.bottom = Math.max(box.bottom, point.y + reach);
    }
  };
  add(curve, ink.width / 2);
  add(heads, headReach);
  return box;
}

/** An SVG document whose only element is the PNG image. */
export function svgWrapping(pngDataUrl: string, width: number, height: number): string {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">` +
    `<image width="${width}" height="${height}" href="${pngDataUrl}" xlink:href="${pngDataUrl}"/></svg>`
  );
}
