import Konva from "konva";
import { act, cleanup, render } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { FileNode, Project } from "@contract";
import { aCard } from "./testing/records";
import { CanvasView } from "./CanvasView";
import type { CanvasViewProps } from "./canvasViewProps";

// jsdom has no 2D canvas and lays nothing out: drawing calls do nothing, pixels read back
// opaque, text measures a fixed size, and every element measures 800 by 600, so the map has a view to cull against.
const restore: Array<() => void> = [];
// Each map is taken down after its test, with the timers it keeps.
afterEach(cleanup);
beforeAll(() => {
  // The map stacks more layers than Konva's rule of thumb, on purpose.
  Konva.showWarnings = false;
  const pixels = { data: new Uint8ClampedArray(400).map((_, i) => (i % 4 === 3 ? 255 : 40)) };
  const text = { width: 10, actualBoundingBoxAscent: 8, actualBoundingBoxDescent: 2, fontBoundingBoxAscent: 8, fontBoundingBoxDescent: 2 };
  const gradient = { addColorStop: () => undefined };
  const answers: Record<string | symbol, unknown> = {
    getImageData: () => pixels,
    measureText: () => text,
    createLinearGradient: () => gradient,
    getTransform: () => ({ a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 }),
  };
  const context = new Proxy({}, { get: (_, key) => answers[key] ?? (() => undefined), set: () => true });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
  for (const [key, value] of [
    ["clientWidth", 800],
    ["clientHeight", 600],
  ] as const) {
    const own = Object.getOwnPropertyDescriptor(HTMLElement.prototype, key);
    Object.defineProperty(HTMLElement.prototype, key, { configurable: true, get: () => value });
    restore.push(() => (own ? Object.defineProperty(HTMLElement.prototype, key, own) : delete (HTMLElement.prototype as never)[key]));
  }
});
afterAll(() => restore.forEach((undo) => undo()));

const project: Project = {
  id: 1, name: "Case", description: null, notes: null, createdAt: 0, updatedAt: 0,
  zoom: 1, pan: { x: 0, y: 0 }, gridVisible: true,
};

const card = (id: number, posX: number, posY: number): FileNode => aCard(id, posX, posY);

// Card 1's centre is (100, 40); card 2 starts well away from it on both axes.
const NODES = [card(1, 0, 0), card(2, 400, 300)];

function mapOf(props: Partial<CanvasViewProps>) {
  const onDragNodeMove = vi.fn();
  const onDragNodeEnd = vi.fn();
  render(
    <CanvasView
      project={project}
      isSwitching={false}
      viewport={{ zoom: 1, pan: { x: 0, y: 0 }, gridVisible: true }}
      nodes={NODES}
      relationships={[]}
      selectedNodeIds={new Set()}
      selectedRelationshipId={null}
      snapToGrid={false}
      alignmentGuides
      theme="light"
      onDragNodeMove={onDragNodeMove}
      onDragNodeEnd={onDragNodeEnd}
      {...props}
    />,
  );
  const stage = Konva.stages[Konva.stages.length - 1];
  const dragged = stage.find<Konva.Group>(".node-card").find((group) => group.x() === 400 && group.y() === 300)!;
  const fire = (type: string) => act(() => void dragged.fire(type, { evt: new MouseEvent(type) }));
  return {
    stage,
    dragged,
    onDragNodeMove,
    onDragNodeEnd,
    start: () => fire("dragstart"),
    /** Konva has moved the card's corner to this map point. */
    moveTo: (x: number, y: number) => {
      dragged.position({ x, y });
      fire("dragmove");
    },
    end: () => fire("dragend"),
    guideLines: () =>
      stage
        .findOne<Konva.Layer>(".alignment-guides")
        ?.getChildren()
        .map((line) => (line as Konva.Line).points()),
    shieldsOn: (layer: string) =>
      stage
        .findOne<Konva.Layer>(`.${layer}`)!
        .find<Konva.Group>(".privilege-shield")
        .map((group) => [group.x(), group.y()]),
  };
}

// The visible area is 0..800 by 0..600; guides reach 2000 past it.
const VERTICAL_AT_100 = [100, -2000, 100, 2600];
const HORIZONTAL_AT_40 = [-2000, 40, 2800, 40];

describe("a card drag on the map", () => {
  it.each([
    { what: "centres 4 apart across", snap: false, to: [4, 250], place: [4, 250], lines: [VERTICAL_AT_100] },
    { what: "centres 4 apart down", snap: false, to: [600, -4], place: [600, -4], lines: [HORIZONTAL_AT_40] },
    { what: "centres 4.01 apart", snap: false, to: [4.01, 250], place: [4.01, 250], lines: undefined },
    { what: "both axes at once", snap: false, to: [-3, 2], place: [-3, 2], lines: [VERTICAL_AT_100, HORIZONTAL_AT_40] },
    // Unsnapped the centre would be 12 away; the snapped corner (0, 245) lines up.
    { what: "a snapped place that lines up", snap: true, to: [12, 250], place: [0, 245], lines: [VERTICAL_AT_100] },
    { what: "a snapped place that does not", snap: true, to: [20, 250], place: [35, 245], lines: undefined },
  ])("shows the guides of $what, at the card's own place, which the guides never change", ({ snap, to, place, lines }) => {
    const map = mapOf({ snapToGrid: snap });
    map.start();
    map.moveTo(to[0], to[1]);
    expect(map.guideLines()).toEqual(lines);
    expect(map.dragged.position()).toEqual({ x: place[0], y: place[1] });
    expect(map.onDragNodeMove).toHaveBeenLastCalledWith(expect.objectContaining({ id: 2 }), { x: place[0], y: place[1] });
  });

  it("follows the card move by move and clears the guides at the drop, where the card stays", () => {
    const map = mapOf({});
    map.start();
    map.moveTo(300, 250);
    expect(map.guideLines()).toBeUndefined();
    map.moveTo(2, 250);
    expect(map.guideLines()).toEqual([VERTICAL_AT_100]);
    map.moveTo(2, 1);
    expect(map.guideLines()).toEqual([VERTICAL_AT_100, HORIZONTAL_AT_40]);
    map.moveTo(300, 1);
    expect(map.guideLines()).toEqual([HORIZONTAL_AT_40]);
    map.end();
    expect(map.guideLines()).toBeUndefined();
    expect(map.stage.getLayers().map((layer) => layer.name())).not.toContain("alignment-guides");
    expect(map.onDragNodeEnd).toHaveBeenCalledWith(expect.objectContaining({ id: 2 }), { x: 300, y: 1 });
  });

  it("shows no guide while the switch is off", () => {
    const map = mapOf({ alignmentGuides: false });
    map.start();
    map.moveTo(0, 0);
    expect(map.guideLines()).toBeUndefined();
  });

  it("carries the dragged card's shield along with it and puts it back among the others at the drop", () => {
    // The root here never moves the node in the list: the shield follows the drag itself.
    const map = mapOf({ privilegeMatches: new Map([[1, true], [2, true]]) });
    expect(map.shieldsOn("privilege-shields")).toEqual([
      [194, -12],
      [594, 288],
    ]);
    map.start();
    expect(map.shieldsOn("privilege-shields")).toEqual([[194, -12]]);
    expect(map.shieldsOn("shield-drag")).toEqual([[594, 288]]);
    map.moveTo(250, 120);
    expect(map.shieldsOn("shield-drag")).toEqual([[444, 108]]);
    map.end();
    expect(map.shieldsOn("shield-drag")).toEqual([]);
    expect(map.shieldsOn("privilege-shields")).toEqual([
      [194, -12],
      [594, 288],
    ]);
  });
});

describe("the map's first picture", () => {
  it("draws each layer once, with the stage already where the view has it", () => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] });
    const draws: Array<{ layer: string; x: number; y: number; scale: number }> = [];
    const drawn = vi.spyOn(Konva.Layer.prototype, "drawScene").mockImplementation(function (this: Konva.Layer) {
      const stage = this.getStage()!;
      draws.push({ layer: this.name(), x: stage.x(), y: stage.y(), scale: stage.scaleX() });
      return this;
    });
    try {
      const { stage } = mapOf({ viewport: { zoom: 1.5, pan: { x: 40, y: -30 }, gridVisible: true } });
      act(() => {
        vi.advanceTimersToNextFrame();
        vi.advanceTimersToNextFrame();
      });
      const layers = stage.getLayers().map((layer) => layer.name());
      expect(draws.map(({ layer }) => layer).sort()).toEqual([...layers].sort());
      expect(draws.filter(({ x, y, scale }) => x !== 40 || y !== -30 || scale !== 1.5)).toEqual([]);
    } finally {
      drawn.mockRestore();
      vi.useRealTimers();
    }
  });
});
