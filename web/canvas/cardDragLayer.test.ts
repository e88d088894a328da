import Konva from "konva";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { CARD_DRAG_LAYER, liftCard, settleCard, splitArrows } from "./cardDragLayer";

// jsdom has no 2D canvas; these checks only move nodes and never look at pixels.
beforeAll(() => {
  const context = new Proxy({}, { get: () => () => undefined, set: () => true });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
});

function mapWithCards(count: number) {
  const stage = new Konva.Stage({ container: document.createElement("div"), width: 100, height: 100 });
  const cardsLayer = new Konva.Layer({ name: "nodes" });
  const dragLayer = new Konva.Layer({ name: CARD_DRAG_LAYER });
  stage.add(cardsLayer, dragLayer);
  const cards = Array.from({ length: count }, (_, i) => new Konva.Group({ id: `card-${i}` }));
  cardsLayer.add(...cards);
  const order = () => cardsLayer.getChildren().map((card) => card.id());
  return { cardsLayer, dragLayer, cards, order };
}

describe("card drag layer", () => {
  it.each([0, 2, 4])("lifts card %i onto its own layer and puts it back at its place in the list", (index) => {
    const { cardsLayer, dragLayer, cards, order } = mapWithCards(5);
    const before = order();
    liftCard(cards[index]);
    expect(cards[index].getParent()).toBe(dragLayer);
    expect(cardsLayer.getChildren()).toHaveLength(4);
    settleCard(cards[index]);
    expect(cards[index].getParent()).toBe(cardsLayer);
    expect(dragLayer.getChildren()).toHaveLength(0);
    expect(order()).toEqual(before);
  });

  it("leaves a card alone that was never lifted or that React already put elsewhere", () => {
    const { cardsLayer, cards, order } = mapWithCards(3);
    const before = order();
    settleCard(cards[1]);
    expect(order()).toEqual(before);
    liftCard(cards[1]);
    cardsLayer.add(cards[1]);
    settleCard(cards[1]);
    expect(order()).toEqual(["card-0", "card-2", "card-1"]);
  });
});

describe("arrows of a dragged card", () => {
  const arrows = [
    { id: 1, sourceId: 1, targetId: 2 },
    { id: 2, sourceId: 3, targetId: 4 },
    { id: 3, sourceId: 2, targetId: 3 },
    { id: 4, sourceId: 5, targetId: 5 },
    { id: 5, sourceId: 2, targetId: 2 },
    { id: 6, sourceId: 4, targetId: 1 },
  ];
  const ids = (list: Array<{ id: number }>) => list.map((r) => r.id);

  it.each([
    [2, [1, 3, 5], [2, 4, 6]],
    [1, [1, 6], [2, 3, 4, 5]],
    [5, [4], [1, 2, 3, 5, 6]],
    [9, [], [1, 2, 3, 4, 5, 6]],
  ])("card %i moves its own arrows, each once, and leaves the rest in list order", (card, moving, resting) => {
    const split = splitArrows(arrows, card);
    expect(ids(split.moving)).toEqual(moving);
    expect(ids(split.resting)).toEqual(resting);
  });

  it("keeps the very list when no card moves, so the arrows are not placed again", () => {
    const split = splitArrows(arrows, null);
    expect(split.resting).toBe(arrows);
    expect(split.moving).toEqual([]);
  });
});
