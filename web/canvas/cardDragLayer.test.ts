import Konva from "konva";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { CARD_DRAG_LAYER, liftCard, settleCard } from "./cardDragLayer";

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
