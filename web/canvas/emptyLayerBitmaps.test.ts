import Konva from "konva";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { keepEmptyLayersBitmapFree } from "./emptyLayerBitmaps";

// jsdom has no 2D canvas; these checks only look at the canvases' sizes.
beforeAll(() => {
  const context = new Proxy({}, { get: () => () => undefined, set: () => true });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
});

function stageWith(...layers: Konva.Layer[]) {
  const stage = new Konva.Stage({ container: document.createElement("div"), width: 120, height: 80 });
  for (const layer of layers) stage.add(layer);
  return stage;
}

const bitmap = (layer: Konva.Layer) => {
  const canvas = layer.getCanvas()._canvas;
  return [canvas.width, canvas.height];
};

const hitBitmap = (layer: Konva.Layer) => {
  const canvas = layer.getHitCanvas()._canvas;
  return [canvas.width, canvas.height];
};

describe("empty layer bitmaps", () => {
  it("gives an empty layer a 0x0 bitmap, the stage's size once something is in it, and 0x0 again when it empties", () => {
    const drag = new Konva.Layer();
    stageWith(drag);
    const release = keepEmptyLayersBitmapFree(drag.getStage()!);
    drag.draw();
    expect(bitmap(drag)).toEqual([0, 0]);

    const card = new Konva.Group();
    drag.add(card);
    drag.draw();
    expect(bitmap(drag)).toEqual([120, 80]);

    card.remove();
    drag.draw();
    expect(bitmap(drag)).toEqual([0, 0]);
    release();
  });

  it("leaves a layer with content at the stage's size through resizes, and an empty one at 0x0", () => {
    const cards = new Konva.Layer();
    cards.add(new Konva.Group());
    const guides = new Konva.Layer();
    const stage = stageWith(cards, guides);
    const release = keepEmptyLayersBitmapFree(stage);
    stage.size({ width: 200, height: 150 });
    stage.draw();
    expect(bitmap(cards)).toEqual([200, 150]);
    expect(bitmap(guides)).toEqual([0, 0]);
    release();
  });

  it("keeps an empty listening layer's hit canvas at 0x0 through draws and resizes, at full size once it holds something", () => {
    const handles = new Konva.Layer();
    const stage = stageWith(handles);
    const release = keepEmptyLayersBitmapFree(stage);
    expect(hitBitmap(handles)).toEqual([0, 0]);
    stage.size({ width: 200, height: 150 });
    handles.draw();
    expect(hitBitmap(handles)).toEqual([0, 0]);

    const handle = new Konva.Group();
    handles.add(handle);
    handles.draw();
    expect(hitBitmap(handles)).toEqual([200, 150]);

    handle.remove();
    handles.draw();
    expect(hitBitmap(handles)).toEqual([0, 0]);
    release();
    expect(hitBitmap(handles)).toEqual([200, 150]);
  });

  it("fits a layer added after it, before the stage's first draw of it", () => {
    const stage = stageWith();
    const release = keepEmptyLayersBitmapFree(stage);
    const drag = new Konva.Layer();
    const cards = new Konva.Layer();
    cards.add(new Konva.Group());
    stage.add(drag, cards);
    expect([bitmap(drag), hitBitmap(drag)]).toEqual([[0, 0], [0, 0]]);
    expect([bitmap(cards), hitBitmap(cards)]).toEqual([[120, 80], [120, 80]]);
    release();
    stage.add(new Konva.Layer());
    expect(bitmap(stage.getLayers()[2])).toEqual([120, 80]);
  });

  it("never sizes an empty layer's bitmap to the stage as the stage adds or resizes it", () => {
    const stage = stageWith();
    const release = keepEmptyLayersBitmapFree(stage);
    const drag = new Konva.Layer();
    const element = drag.getCanvas()._canvas;
    const widths = vi.spyOn(HTMLCanvasElement.prototype, "width", "set");
    stage.add(drag);
    stage.size({ width: 200, height: 150 });
    const given = widths.mock.calls.filter((_, call) => widths.mock.contexts[call] === element).map(([width]) => width);
    widths.mockRestore();
    expect(given.every((width) => width === 0)).toBe(true);
    expect(bitmap(drag)).toEqual([0, 0]);
    release();
  });

  it("stops fitting once undone", () => {
    const drag = new Konva.Layer();
    const release = keepEmptyLayersBitmapFree(stageWith(drag));
    release();
    drag.draw();
    expect(bitmap(drag)).toEqual([120, 80]);
  });
});
