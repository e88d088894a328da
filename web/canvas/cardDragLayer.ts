// While a card is dragged it sits on a layer of its own, so each move redraws that small
// layer instead of every card; when the drag ends it goes back to its parent at its old
// place in the list, so the draw order and React's tree are as before.

import type Konva from "konva";

export const CARD_DRAG_LAYER = "card-drag";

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
