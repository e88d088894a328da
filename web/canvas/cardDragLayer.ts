// While a card is dragged it sits on a layer of its own, and so do its arrows, so each
// move redraws those small layers instead of every card and arrow; when the drag ends they
// go back to their places in the lists, so the draw order and React's tree are as before.

import type Konva from "konva";
import type { Id } from "../app/types";

export const CARD_DRAG_LAYER = "card-drag";
export const ARROW_DRAG_LAYER = "arrow-drag";

export interface SplitArrows<R> {
  /** The arrows that stay where they are, in list order. */
  resting: R[];
  /** The arrows of the moving card, in list order. */
  moving: R[];
}

/** Splits off the relationships of the moving card; without one the list stays whole, as it is. */
export function splitArrows<R extends { sourceId: Id; targetId: Id }>(
  relationships: R[],
  movingId: Id | null,
): SplitArrows<R> {
  if (movingId === null) return { resting: relationships, moving: [] };
  const resting: R[] = [];
  const moving: R[] = [];
  for (const r of relationships) (r.sourceId === movingId || r.targetId === movingId ? moving : resting).push(r);
  return { resting, moving };
}

interface Home {
  parent: Konva.Container;
  index: number;
}

const homes = new WeakMap<Konva.Node, Home>();

function dragLayerOf(card: Konva.Node): Konva.Layer | undefined {
  return card.getStage()?.findOne<Konva.Layer>(`.${CARD_DRAG_LAYER}`);
}

export function liftCard(card: Konva.Node): void {
  const layer = dragLayerOf(card);
  const parent = card.getParent();
  if (!layer || !parent || parent === layer) return;
  homes.set(card, { parent, index: card.zIndex() });
  card.moveTo(layer);
  // Taking a child out does not redraw its old layer by itself.
  parent.getLayer()?.batchDraw();
}

export function settleCard(card: Konva.Node): void {
  const home = homes.get(card);
  homes.delete(card);
  const layer = dragLayerOf(card);
  // Gone or already put elsewhere by React: nothing to bring back.
  if (!home || !layer || card.getParent() !== layer) return;
  card.moveTo(home.parent);
  card.zIndex(Math.min(home.index, home.parent.getChildren().length - 1));
  layer.batchDraw();
}
