// Where the map's overlay marks go and how they look: the privilege shield beside a
// card's top-right corner and the dashed lines of the alignment guides. Plain values and
// functions; nothing here draws or decides which nodes match.

import type { Id } from "@contract";
import type { Guides } from "./alignmentGuides";
import type { Rect } from "./viewportMath";

/** The shield's outline, drawn at (-9, -9) from its point and scaled down. */
export const SHIELD = {
  path: "M12 22s-8-4-8-10V5l8-3 8 3v7c0 6-8 10-8 10Z",
  offset: -9,
  scale: 0.9,
  fill: "#b45309",
  stroke: "#7c2d12",
  strokeWidth: 1.2,
  shadowColor: "rgba(0,0,0,0.25)",
  shadowBlur: 8,
  shadowOffsetY: 3,
} as const;

export const GUIDE = {
  stroke: "#0ea5e9",
  strokeWidth: 2,
  dash: [8, 6],
  opacity: 0.85,
} as const;

/** Map units a guide reaches past each edge of the visible area. */
export const GUIDE_REACH = 2000;

interface Placed {
  id: Id;
  posX: number;
  posY: number;
}

/** The shield's point: just past the card's right edge, a little above its top. */
export function shieldPoint(node: { posX: number; posY: number }): { x: number; y: number } {
  return { x: node.posX + 194, y: node.posY - 12 };
}

/** The nodes that carry a shield, in the order given, leaving out the one named. */
export function shieldedNodes<T extends Placed>(
  nodes: Iterable<T>,
  matches: ReadonlyMap<Id, boolean> | null | undefined,
  leaveOut: Id | null = null,
): T[] {
  const shielded: T[] = [];
  if (!matches || matches.size === 0) return shielded;
  for (const node of nodes) {
    if (node.id !== leaveOut && matches.get(node.id) === true) shielded.push(node);
  }
  return shielded;
}

export function hasGuide(guides: Guides): boolean {
  return guides.x !== null || guides.y !== null;
}

export function sameGuides(a: Guides, b: Guides): boolean {
  return a.x === b.x && a.y === b.y;
}

export interface GuideLine {
  direction: "vertical" | "horizontal";
  points: [number, number, number, number];
}

/** The lines of the guides, across the visible area and well past it on both sides. */
export function guideLines(guides: Guides, area: Rect): GuideLine[] {
  const lines: GuideLine[] = [];
  if (guides.x !== null) {
    const top = area.y - GUIDE_REACH;
    const bottom = area.y + area.height + GUIDE_REACH;
    lines.push({ direction: "vertical", points: [guides.x, top, guides.x, bottom] });
  }
  if (guides.y !== null) {
    const left = area.x - GUIDE_REACH;
    const right = area.x + area.width + GUIDE_REACH;
    lines.push({ direction: "horizontal", points: [left, guides.y, right, guides.y] });
  }
  return lines;
}
