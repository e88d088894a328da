// Where arrows meet cards: centres, control points and the points where a ray leaves a
// card. Plain maths on map units; it never draws.

import type { FileNode, Relationship } from "@contract";
import { NODE_HEIGHT, NODE_WIDTH } from "./constants";
import type { Point } from "./viewportMath";

type Placed = Pick<FileNode, "posX" | "posY"> & { rotation?: number | null };

const HALF_WIDTH = NODE_WIDTH / 2;
const HALF_HEIGHT = NODE_HEIGHT / 2;

export function nodeCenter(node: Placed): Point {
  return { x: node.posX + HALF_WIDTH, y: node.posY + HALF_HEIGHT };
}

export function relationshipControlPoint(
  relationship: Pick<Relationship, "controlX" | "controlY">,
  source: Placed,
  target: Placed,
): Point {
  const a = nodeCenter(source);
  const b = nodeCenter(target);
  return { x: (a.x + b.x) / 2 + relationship.controlX, y: (a.y + b.y) / 2 + relationship.controlY };
}

function rotate(point: Point, radians: number): Point {
  const cos = Math.cos(radians);
  const sin = Math.sin(radians);
  return { x: point.x * cos - point.y * sin, y: point.x * sin + point.y * cos };
}

/** Where the ray from the card's centre towards the point leaves the (rotated) card. */
export function nodeEdgePoint(point: Point, node: Placed): Point {
  const centre = nodeCenter(node);
  const radians = ((node.rotation ?? 0) * Math.PI) / 180;
  const d = rotate({ x: point.x - centre.x, y: point.y - centre.y }, -radians);
  const angle = Math.atan2(d.y, d.x);
  const cos = Math.cos(angle);
  const sin = Math.sin(angle);
  let local: Point;
  if (HALF_WIDTH * Math.abs(sin) <= HALF_HEIGHT * Math.abs(cos)) {
    const x = HALF_WIDTH * Math.sign(cos);
    local = { x, y: x * Math.tan(angle) };
  } else {
    const y = HALF_HEIGHT * Math.sign(sin);
    local = { x: y / Math.tan(angle), y };
  }
  const turned = rotate(local, radians);
  return { x: turned.x + centre.x, y: turned.y + centre.y };
}

export interface AnchorOffsets {
  startDx: number;
  startDy: number;
  endDx: number;
  endDy: number;
}

/** Each card's edge point towards the point, relative to that card's centre. */
export function relationshipAnchorOffsets(
  source: Placed | null | undefined,
  target: Placed | null | undefined,
  point: Point,
): AnchorOffsets {
  if (!source || !target) return { startDx: 0, startDy: 0, endDx: 0, endDy: 0 };
  const start = nodeEdgePoint(point, source);
  const end = nodeEdgePoint(point, target);
  const a = nodeCenter(source);
  const b = nodeCenter(target);
  return { startDx: start.x - a.x, startDy: start.y - a.y, endDx: end.x - b.x, endDy: end.y - b.y };
}

/** Whether the point lies on the card, edges included. */
export function cardContains(node: Placed, point: Point): boolean {
  return (
    point.x >= node.posX && point.x <= node.posX + NODE_WIDTH && point.y >= node.posY && point.y <= node.posY + NODE_HEIGHT
  );
}

/** The first node in list order whose card holds the point, leaving out one id if given. */
export function nodeAt<N extends Placed & { id: number }>(nodes: readonly N[], point: Point, exceptId?: number): N | null {
  for (const node of nodes) {
    if (node.id === exceptId) continue;
    if (cardContains(node, point)) return node;
  }
  return null;
}

export interface ArrowPath {
  start: Point;
  control: Point;
  end: Point;
}

/** The three points an arrow is drawn through. */
export function relationshipPath(
  relationship: Pick<Relationship, "controlX" | "controlY">,
  source: Placed,
  target: Placed,
): ArrowPath {
  const control = relationshipControlPoint(relationship, source, target);
  return { start: nodeEdgePoint(control, source), control, end: nodeEdgePoint(control, target) };
}
