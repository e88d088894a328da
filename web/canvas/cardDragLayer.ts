// While a card is dragged it sits on a layer of its own, and so do its arrows, so each
// move redraws those small layers instead of every card and arrow; when the drag ends they
// go back to their places in the lists, so the draw order and React's tree are as before.
// It never moves a card that React has already put elsewhere.

import type Konva from "konva";

export const CARD_DRAG_LAYER = "card-drag";
export const ARROW_DRAG_LAYER = "arrow-drag";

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
