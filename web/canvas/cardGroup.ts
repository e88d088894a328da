// The scene-graph group that holds one card. It leaves out its own drawing, picture and
// hit regions alike, while it lies wholly outside the canvas being drawn: the layer keeps
// the cards near the view, and a frame pays only for those in it. It never leaves out a
// draw into a cache, and draws whenever it cannot tell where it lands.

import Konva from "konva/lib/Core";
import type { Canvas as KonvaCanvas, HitCanvas, SceneCanvas } from "konva/lib/Canvas";
import type { Group } from "react-konva";
import { combine, NODE_HEIGHT, NODE_WIDTH, reachesCanvas, type Bounds } from "./model";

/**
 * Everything a card paints, around its corner in map units: its outline and shadows,
 * the anchors around it and the hovered name under it, with room to spare.
 */
export const CARD_PAINT: Bounds = { left: -60, top: -60, right: NODE_WIDTH + 60, bottom: NODE_HEIGHT + 90 };

type Canvas = KonvaCanvas | undefined;

function landsOnCanvas(group: Konva.Group, canvas: Canvas): boolean {
  const context = canvas?.getContext()._context;
  if (!canvas || !context || typeof context.getTransform !== "function") return true;
  const base = context.getTransform();
  const [a, b, c, d, e, f] = group.getAbsoluteTransform().getMatrix();
  return reachesCanvas(CARD_PAINT, combine(base, { a, b, c, d, e, f }), canvas._canvas.width, canvas._canvas.height);
}

class CardGroupNode extends Konva.Group {
  drawScene(canvas?: SceneCanvas, top?: Konva.Node): this {
    if (!top && !landsOnCanvas(this, canvas ?? this.getLayer()?.getCanvas())) return this;
    return super.drawScene(canvas, top);
  }

  drawHit(canvas?: HitCanvas, top?: Konva.Node): this {
    if (!top && !landsOnCanvas(this, canvas ?? this.getLayer()?.hitCanvas)) return this;
    return super.drawHit(canvas, top);
  }
}

// react-konva makes a node of each element type by looking its name up on Konva.
const CARD_GROUP = "CardGroup";
(Konva as unknown as Record<string, unknown>)[CARD_GROUP] = CardGroupNode;

/** A react-konva `Group` whose node is a card group. */
export const CardGroup = CARD_GROUP as unknown as typeof Group;
