// The marks the map draws around its cards and arrows: the background with the grid, the
// privilege shield beside a card, the control handle of the selected relationship.

import { backgroundRect, SHIELD, shieldPoint, type CanvasColours, type GridLines, type Rect } from "../model";
import type { PaintedPart } from "./cardPart";
import type { ScenePart } from "./scenePart";

/** The gradient background over `area` and its margin. */
export function backgroundPart(area: Rect, colours: CanvasColours): ScenePart {
  const background = backgroundRect(area);
  return {
    kind: "Rect",
    key: "background",
    attrs: {
      x: background.x,
      y: background.y,
      width: background.width,
      height: background.height,
      fillLinearGradientStartPoint: { x: 0, y: 0 },
      fillLinearGradientEndPoint: { x: background.width, y: background.height },
      fillLinearGradientColorStops: [0, colours.backgroundFrom, 1, colours.backgroundTo],
      listening: false,
      perfectDrawEnabled: false,
    },
  };
}

/** Every grid line in one shape. */
export function gridPart(lines: GridLines, colours: CanvasColours): ScenePart {
  return {
    kind: "GridLines",
    key: "grid",
    attrs: { lines, stroke: colours.grid, strokeWidth: 1.1, opacity: 0.6, listening: false, perfectDrawEnabled: false },
  };
}

export function shieldPart(node: { id: number; posX: number; posY: number }): ScenePart {
  const point = shieldPoint(node);
  return {
    kind: "Group",
    key: String(node.id),
    attrs: { x: point.x, y: point.y, name: "privilege-shield", listening: false },
    children: [
      {
        kind: "Path",
        key: "shield",
        attrs: {
          data: SHIELD.path,
          x: SHIELD.offset,
          y: SHIELD.offset,
          scaleX: SHIELD.scale,
          scaleY: SHIELD.scale,
          fill: SHIELD.fill,
          stroke: SHIELD.stroke,
          strokeWidth: SHIELD.strokeWidth,
          shadowColor: SHIELD.shadowColor,
          shadowBlur: SHIELD.shadowBlur,
          shadowOffsetX: 0,
          shadowOffsetY: SHIELD.shadowOffsetY,
          perfectDrawEnabled: false,
          listening: false,
        },
      },
    ],
  };
}

export function paintedShield(node: { id: number; posX: number; posY: number }): PaintedPart {
  const { y } = shieldPoint(node);
  // The outline spans about 20 units from its offset; the shadow adds its blur below.
  return { part: shieldPart(node), top: y - 9 - 2 * SHIELD.shadowBlur, bottom: y + 12 + 2 * SHIELD.shadowBlur + SHIELD.shadowOffsetY };
}

const HANDLE_RADIUS = 6;

export function controlHandlePart(point: { x: number; y: number }): ScenePart {
  return {
    kind: "Circle",
    key: "control",
    attrs: { name: "relationship-control", x: point.x, y: point.y, radius: HANDLE_RADIUS, fill: "#3b82f6", stroke: "#ffffff", strokeWidth: 1.5 },
  };
}

export function paintedControlHandle(point: { x: number; y: number }): PaintedPart {
  return { part: controlHandlePart(point), top: point.y - HANDLE_RADIUS - 2, bottom: point.y + HANDLE_RADIUS + 2 };
}
