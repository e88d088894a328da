import Konva from "konva";
import { act, render } from "@testing-library/react";
import { Stage } from "react-konva";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import * as model from "./model";
import { createLiveValue } from "./liveValue";
import { DraggedShieldLayer, PrivilegeShieldsLayer, SHIELD_DRAG_LAYER, type DragPlace } from "./PrivilegeShields";

// Counts how often a shield is rendered, by the one helper each rendered shield calls.
vi.mock("./model", async (original) => {
  const actual = await original<typeof import("./model")>();
  return { ...actual, shieldPoint: vi.fn(actual.shieldPoint) };
});
const renders = vi.mocked(model.shieldPoint);

// jsdom has no 2D canvas: every drawing call does nothing and pixels read back opaque;
// these checks read the scene graph and never look at pixels.
beforeAll(() => {
  const pixels = { data: new Uint8ClampedArray(400).map((_, i) => (i % 4 === 3 ? 255 : 40)) };
  const answers: Record<string | symbol, unknown> = { getImageData: () => pixels };
  const context = new Proxy({}, { get: (_, key) => answers[key] ?? (() => undefined), set: () => true });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
});
beforeEach(() => {
  renders.mockClear();
});

interface Placed {
  id: number;
  posX: number;
  posY: number;
}

const node = (id: number, posX: number, posY: number): Placed => ({ id, posX, posY });
const indexed = (list: Placed[]) => new Map(list.map((n) => [n.id, n]));

interface Setup {
  nodes: Placed[];
  matches: ReadonlyMap<number, boolean> | null;
  movingId?: number | null;
  bounds?: model.Bounds | null;
  visible?: boolean;
}

function mount(initial: Setup) {
  const place = createLiveValue<DragPlace | null>(null);
  let stage: Konva.Stage | null = null;
  const tree = (setup: Setup) => {
    const movingId = setup.movingId ?? null;
    const moving = setup.nodes.find((n) => n.id === movingId && setup.matches?.get(n.id) === true) ?? null;
    return (
      <Stage width={800} height={600} ref={(s) => void (stage = s)}>
        <PrivilegeShieldsLayer
          nodes={indexed(setup.nodes)}
          matches={setup.matches}
          movingId={movingId}
          bounds={setup.bounds ?? null}
          visible={setup.visible ?? true}
        />
        <DraggedShieldLayer node={moving} place={place} visible={setup.visible ?? true} />
      </Stage>
    );
  };
  const view = render(tree(initial));
  const layer = (name: string) => stage!.findOne<Konva.Layer>(`.${name}`)!;
  const shieldsOn = (name: string) =>
    layer(name)
      .find<Konva.Group>(".privilege-shield")
      .map((group) => [group.x(), group.y()]);
  return {
    place,
    layer,
    resting: () => shieldsOn("privilege-shields"),
    dragged: () => shieldsOn(SHIELD_DRAG_LAYER),
    update: (setup: Setup) => view.rerender(tree(setup)),
  };
}

describe("privilege shields", () => {
  it("draws one shield per matching node, in list order, beside the card's top right, as the map shows it", () => {
    const nodes = [node(7, -50, 400), node(2, 300, 100), node(3, 0, 0), node(9, 600, 600)];
    // 2 does not match and 9 has no entry at all.
    const map = mount({ nodes, matches: new Map([[3, true], [2, false], [7, true]]) });
    expect(map.resting()).toEqual([
      [144, 388],
      [194, -12],
    ]);
    const layer = map.layer("privilege-shields");
    expect(layer.listening()).toBe(false);
    const group = layer.findOne<Konva.Group>(".privilege-shield")!;
    expect(group.listening()).toBe(false);
    const path = group.getChildren()[0] as Konva.Path;
    expect(path.getClassName()).toBe("Path");
    expect(path.getAttrs()).toMatchObject({
      data: "M12 22s-8-4-8-10V5l8-3 8 3v7c0 6-8 10-8 10Z",
      x: -9,
      y: -9,
      scaleX: 0.9,
      scaleY: 0.9,
      fill: "#b45309",
      stroke: "#7c2d12",
      strokeWidth: 1.2,
      shadowColor: "rgba(0,0,0,0.25)",
      shadowBlur: 8,
      shadowOffsetX: 0,
      shadowOffsetY: 3,
      listening: false,
    });
  });

  it.each([
    ["no matches given", null],
    ["an empty map", new Map<number, boolean>()],
    ["only false entries", new Map([[1, false]])],
  ])("draws no shield with %s", (_, matches) => {
    const map = mount({ nodes: [node(1, 0, 0)], matches });
    expect(map.resting()).toEqual([]);
    expect(map.dragged()).toEqual([]);
  });

  it("leaves out the shields of cards far outside the view, and draws them all without bounds", () => {
    const nodes = [node(1, 0, 0), node(2, 5000, 5000)];
    const matches = new Map([[1, true], [2, true]]);
    const map = mount({ nodes, matches, bounds: { left: -150, top: -150, right: 950, bottom: 750 } });
    expect(map.resting()).toEqual([[194, -12]]);
    map.update({ nodes, matches, bounds: null });
    expect(map.resting()).toEqual([
      [194, -12],
      [5194, 4988],
    ]);
  });

  it("hides every shield, the dragged one too, when told not to show them", () => {
    const nodes = [node(1, 0, 0), node(2, 400, 0)];
    const map = mount({ nodes, matches: new Map([[1, true], [2, true]]), movingId: 2, visible: false });
    expect(map.layer("privilege-shields").visible()).toBe(false);
    expect(map.layer(SHIELD_DRAG_LAYER).visible()).toBe(false);
  });

  it("a dragged card's shield follows it on its own layer; the others are neither rendered nor redrawn meanwhile", () => {
    const matches = new Map([[1, true], [2, true], [3, true]]);
    const still = [node(1, 0, 0), node(3, 800, 0)];
    const at = (x: number, y: number) => [still[0], node(2, x, y), still[1]];
    const map = mount({ nodes: at(400, 0), matches });
    expect(map.resting()).toEqual([
      [194, -12],
      [594, -12],
      [994, -12],
    ]);

    map.update({ nodes: at(400, 0), matches, movingId: 2 });
    expect(map.resting()).toEqual([
      [194, -12],
      [994, -12],
    ]);
    // Until the first move it stands where the list has the card.
    expect(map.dragged()).toEqual([[594, -12]]);

    const redraws = vi.spyOn(map.layer("privilege-shields"), "batchDraw");
    renders.mockClear();
    for (const [x, y] of [
      [420, 30],
      [455, 62.5],
    ]) {
      act(() => map.place.set({ id: 2, x, y }));
      map.update({ nodes: at(x, y), matches, movingId: 2 });
      expect(map.dragged()).toEqual([[x + 194, y - 12]]);
    }
    expect(redraws).not.toHaveBeenCalled();
    expect(renders.mock.calls.every(([placed]) => placed.posX !== 0 && placed.posX !== 800)).toBe(true);

    act(() => map.place.set(null));
    map.update({ nodes: at(455, 62.5), matches, movingId: null });
    expect(map.dragged()).toEqual([]);
    expect(map.resting()).toEqual([
      [194, -12],
      [649, 50.5],
      [994, -12],
    ]);
  });

  it("a card moved by other means renders its own shield again and no other", () => {
    const matches = new Map([[1, true], [2, true], [3, true]]);
    const nodes = [node(1, 0, 0), node(2, 400, 0), node(3, 800, 0)];
    const map = mount({ nodes, matches });
    renders.mockClear();
    map.update({ nodes: [nodes[0], node(2, 100, 300), nodes[2]], matches });
    expect(renders.mock.calls.map(([placed]) => placed)).toEqual([{ id: 2, posX: 100, posY: 300 }]);
    expect(map.resting()).toEqual([
      [194, -12],
      [294, 288],
      [994, -12],
    ]);
  });

  it("a shield appears and goes as its node's match changes, keeping list order", () => {
    const nodes = [node(1, 0, 0), node(2, 400, 0), node(3, 800, 0)];
    const map = mount({ nodes, matches: new Map([[1, true], [3, true]]) });
    map.update({ nodes, matches: new Map([[1, true], [2, true], [3, true]]) });
    expect(map.resting()).toEqual([
      [194, -12],
      [594, -12],
      [994, -12],
    ]);
    map.update({ nodes, matches: new Map([[2, true]]) });
    expect(map.resting()).toEqual([[594, -12]]);
  });
});
