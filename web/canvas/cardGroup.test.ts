import Konva from "konva";
import { SceneCanvas } from "konva/lib/Canvas";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { CardGroup } from "./cardGroup";

// jsdom has no 2D canvas: every drawing call does nothing, pixels read back as the
// colour just painted, and the canvas transform is the one a case sets (a layer's own
// canvas has none; an image capture shifts it).
let canvasTransform = { a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 };
beforeAll(() => {
  const pixels = { data: new Uint8ClampedArray(400).map((_, i) => (i % 4 === 3 ? 255 : 40)) };
  const answers: Record<string | symbol, unknown> = { getTransform: () => canvasTransform, getImageData: () => pixels };
  const context = new Proxy({}, { get: (_, key) => answers[key] ?? (() => undefined), set: () => true });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
});

const CardNode = (Konva as unknown as Record<string, typeof Konva.Group>)[CardGroup as unknown as string];

/** A 300 by 200 stage with one card at the map point; answers which of its draws ran. */
function cardAt(x: number, y: number, view: { scale?: number; panX?: number } = {}) {
  const stage = new Konva.Stage({ container: document.createElement("div"), width: 300, height: 200 });
  stage.scale({ x: view.scale ?? 1, y: view.scale ?? 1 });
  stage.x(view.panX ?? 0);
  const layer = new Konva.Layer();
  stage.add(layer);
  const card = new CardNode({ x, y });
  const drawn: string[] = [];
  card.add(
    new Konva.Shape({
      width: 200,
      height: 80,
      sceneFunc: () => void drawn.push("picture"),
      hitFunc: () => void drawn.push("hit"),
    }),
  );
  layer.add(card);
  return { stage, layer, card, drawn };
}

describe("card group", () => {
  it.each([
    { where: "inside the view", x: 50, y: 50, view: {}, shown: true },
    { where: "partly past the right edge", x: 280, y: 50, view: {}, shown: true },
    { where: "reaching in from the left with its shadow and anchors only", x: -255, y: 50, view: {}, shown: true },
    { where: "wholly past the right edge", x: 400, y: 50, view: {}, shown: false },
    { where: "wholly above the view", x: 50, y: -400, view: {}, shown: false },
    { where: "wholly below the view", x: 50, y: 300, view: {}, shown: false },
    { where: "brought into view by the zoom", x: 500, y: 50, view: { scale: 0.5 }, shown: true },
    { where: "taken out of view by the zoom", x: 500, y: 50, view: { scale: 2 }, shown: false },
    { where: "brought into view by the pan", x: 500, y: 50, view: { panX: -400 }, shown: true },
  ])("a card $where: drawn and hit-tested $shown", ({ x, y, view, shown }) => {
    canvasTransform = { a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 };
    const { layer, drawn } = cardAt(x, y, view);
    layer.draw();
    expect(drawn).toEqual(shown ? ["picture", "hit"] : []);
  });

  it("draws into an image capture wherever the capture's canvas puts it", () => {
    const { layer, drawn } = cardAt(600, 50);
    const capture = new SceneCanvas({ width: 1000, height: 200, pixelRatio: 1 });
    canvasTransform = { a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 };
    layer.drawScene(capture);
    expect(drawn).toEqual(["picture"]);
    // The same capture with the card shifted past the canvas's right edge.
    drawn.length = 0;
    canvasTransform = { a: 1, b: 0, c: 0, d: 1, e: 600, f: 0 };
    layer.drawScene(capture);
    expect(drawn).toEqual([]);
  });

  it("always draws into a cache of its own", () => {
    canvasTransform = { a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 };
    const { card, drawn } = cardAt(400, 50);
    card.drawScene(new SceneCanvas({ width: 10, height: 10 }), card);
    expect(drawn).toEqual(["picture"]);
  });
});
