// Alignment guides while a card is dragged: the first other card whose centre lines up
// within a few map units gives a vertical and a horizontal guide. Guides only show; they
// never move the card.

import type { Id } from "@contract";
import { NODE_HEIGHT, NODE_WIDTH } from "./constants";

export interface Guides {
  x: number | null;
  y: number | null;
}

export const NO_GUIDES: Guides = { x: null, y: null };
export const GUIDE_TOLERANCE = 4;

interface Placed {
  id: Id;
  posX: number;
  posY: number;
}

/** The guides for the dragged card at its new top-left corner (x, y). */
export function alignmentGuides(dragged: { id: Id; x: number; y: number }, nodes: readonly Placed[]): Guides {
  const cx = dragged.x + NODE_WIDTH / 2;
  const cy = dragged.y + NODE_HEIGHT / 2;
  let x: number | null = null;
  let y: number | null = null;
  for (const node of nodes) {
    if (node.id === dragged.id) continue;
    const nx = node.posX + NODE_WIDTH / 2;
    const ny = node.posY + NODE_HEIGHT / 2;
    if (x === null && Math.abs(nx - cx) <= GUIDE_TOLERANCE) x = nx;
    if (y === null && Math.abs(ny - cy) <= GUIDE_TOLERANCE) y = ny;
    if (x !== null && y !== null) break;
  }
  return { x, y };
}
