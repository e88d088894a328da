import Konva from "konva";
import { act, cleanup, render } from "@testing-library/react";
import { Stage } from "react-konva";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { Layer, Rect } from "./konvaElements";
import { drawOnlyAddedLayers } from "./mapLayer";

// jsdom has no 2D canvas; these checks count the layers' draws and never look at pixels.
beforeAll(() => {
  const pixels = { data: new Uint8ClampedArray(400) };
  const answers: Record<string | symbol, unknown> = { getImageData: () => pixels };
  const context = new Proxy({}, { get: (_, key) => answers[key] ?? (() => undefined), set: () => true });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
});

// Konva's frames are the window's animation frames: each test runs them one at a time.
beforeEach(() => vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] }));
afterEach(() => {
  cleanup();
  vi.runOnlyPendingTimers();
  vi.useRealTimers();
});
const nextFrame = () => act(() => vi.advanceTimersToNextFrame());

const LAYERS = ["grid", "cards", "arrows", "handles"];

/** Counts each layer's draws by name, from the stage's making on. */
function countDraws() {
  const counts = new Map<string, number>();
  const spy = vi.spyOn(Konva.Layer.prototype, "drawScene").mockImplementation(function (this: Konva.Layer) {
    counts.set(this.name(), (counts.get(this.name()) ?? 0) + 1);
    return this;
  });
  return { counts: () => Object.fromEntries(counts), reset: () => counts.clear(), restore: () => spy.mockRestore() };
}

function mountMap(width: number) {
  let stage: Konva.Stage | null = null;
  const attach = (made: Konva.Stage | null) => {
    if (made && made !== stage) drawOnlyAddedLayers(made);
    stage = made;
  };
  const tree = (w: number) => (
    <Stage width={400} height={300} ref={attach}>
      {LAYERS.map((name) => (
        <Layer key={name} name={name}>
          {name === "cards" ? <Rect width={w} height={20} /> : null}
        </Layer>
      ))}
    </Stage>
  );
  const view = render(tree(width));
  return { rerender: (w: number) => view.rerender(tree(w)), layer: (name: string) => stage!.findOne<Konva.Layer>(`.${name}`)! };
}

const each = (n: number) => Object.fromEntries(LAYERS.map((name) => [name, n]));

describe("map layer draws", () => {
  it("draws each new layer once, as the stage adds it, and not again in the first frames", () => {
    const draws = countDraws();
    mountMap(50);
    nextFrame();
    nextFrame();
    expect(draws.counts()).toEqual(each(1));
    draws.restore();
  });

  it("draws a changed layer once in the next frame, however many changes it took, and leaves the others", () => {
    const map = mountMap(50);
    nextFrame();
    const draws = countDraws();
    map.rerender(60);
    map.layer("cards").findOne<Konva.Rect>("Rect")!.fill("red");
    expect(draws.counts()).toEqual({});
    nextFrame();
    nextFrame();
    expect(draws.counts()).toEqual({ cards: 1 });
    draws.restore();
  });

  it("lets a draw made at once, as at a drag's end, stand for the frame's draw, and draws a later change", () => {
    const map = mountMap(50);
    nextFrame();
    const draws = countDraws();
    map.rerender(70);
    map.layer("cards").draw();
    nextFrame();
    expect(draws.counts()).toEqual({ cards: 1 });

    map.rerender(80);
    nextFrame();
    expect(draws.counts()).toEqual({ cards: 2 });
    draws.restore();
  });

  it("draws every layer again when the stage itself moves", () => {
    const map = mountMap(50);
    nextFrame();
    const draws = countDraws();
    map.layer("cards").getStage()!.x(30);
    nextFrame();
    expect(draws.counts()).toEqual(each(1));
    draws.restore();
  });
});
