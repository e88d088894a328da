import Konva from "konva";
import { act, render } from "@testing-library/react";
import { Layer, Stage } from "react-konva";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { AlignmentGuidesLayer } from "./AlignmentGuidesLayer";
import { createLiveValue } from "./liveValue";
import { NO_GUIDES, sameGuides, type Guides } from "./model";

// jsdom has no 2D canvas; these checks read the scene graph and never look at pixels.
beforeAll(() => {
  const pixels = { data: new Uint8ClampedArray(400).map((_, i) => (i % 4 === 3 ? 255 : 40)) };
  const answers: Record<string | symbol, unknown> = { getImageData: () => pixels };
  const context = new Proxy({}, { get: (_, key) => answers[key] ?? (() => undefined), set: () => true });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
});

// The visible map area: x -100 to 700, y 50 to 650.
const AREA = { x: -100, y: 50, width: 800, height: 600 };

function mount(enabled: boolean) {
  const guides = createLiveValue<Guides>(NO_GUIDES, sameGuides);
  let stage: Konva.Stage | null = null;
  const tree = (on: boolean) => (
    <Stage width={800} height={600} ref={(s) => void (stage = s)}>
      <Layer name="nodes" />
      <AlignmentGuidesLayer enabled={on} guides={guides} area={AREA} />
      <Layer name="privilege-shields" />
    </Stage>
  );
  const view = render(tree(enabled));
  return {
    set: (next: Guides) => act(() => guides.set(next)),
    setEnabled: (on: boolean) => view.rerender(tree(on)),
    layers: () => stage!.getLayers().map((layer) => layer.name()),
    lines: () =>
      stage!
        .findOne<Konva.Layer>(".alignment-guides")
        ?.getChildren()
        .map((line) => {
          const { points, stroke, strokeWidth, dash, opacity, listening } = (line as Konva.Line).getAttrs();
          return { points, stroke, strokeWidth, dash, opacity, listening };
        }),
  };
}

const look = { stroke: "#0ea5e9", strokeWidth: 2, dash: [8, 6], opacity: 0.85, listening: false };
const vertical = (x: number) => ({ ...look, points: [x, 50 - 2000, x, 650 + 2000] });
const horizontal = (y: number) => ({ ...look, points: [-100 - 2000, y, 700 + 2000, y] });

describe("alignment guides layer", () => {
  it.each([
    ["a vertical guide", { x: 300, y: null }, [vertical(300)]],
    ["a horizontal guide", { x: null, y: -40 }, [horizontal(-40)]],
    ["both guides", { x: 0, y: 340 }, [vertical(0), horizontal(340)]],
  ])("draws %s as dashed lines reaching well past the visible area", (_, guides, expected) => {
    const map = mount(true);
    map.set(guides);
    expect(map.lines()).toEqual(expected);
    expect(map.layers()).toEqual(["nodes", "alignment-guides", "privilege-shields"]);
  });

  it("exists only while a guide is set, and takes no pointer events", () => {
    const map = mount(true);
    expect(map.layers()).toEqual(["nodes", "privilege-shields"]);
    map.set({ x: 300, y: null });
    expect(map.layers()).toEqual(["nodes", "alignment-guides", "privilege-shields"]);
    expect(map.lines()).toEqual([vertical(300)]);
    const stage = Konva.stages[Konva.stages.length - 1];
    expect(stage.findOne(".alignment-guides")!.listening()).toBe(false);
    map.set({ x: null, y: 120 });
    expect(map.lines()).toEqual([horizontal(120)]);
    map.set(NO_GUIDES);
    expect(map.layers()).toEqual(["nodes", "privilege-shields"]);
  });

  it("shows nothing while the switch is off, whatever guide is set, and shows it once the switch is on", () => {
    const map = mount(false);
    map.set({ x: 300, y: 120 });
    expect(map.layers()).toEqual(["nodes", "privilege-shields"]);
    map.setEnabled(true);
    expect(map.lines()).toEqual([vertical(300), horizontal(120)]);
    map.setEnabled(false);
    expect(map.layers()).toEqual(["nodes", "privilege-shields"]);
  });
});
