import { beforeAll, describe, expect, it, vi } from "vitest";
import { Arrow } from "konva/lib/shapes/Arrow";
import { arrowBounds, captureLayout, cardBounds, labelBounds, svgWrapping, type ArrowInk } from "./captureBox";
import type { Bounds } from "./culling";
import type { ArrowPath } from "./geometry";

// jsdom has no 2D canvas; the scene graph's shapes only need one to exist.
beforeAll(() => {
  const answers: Record<string | symbol, unknown> = { getImageData: () => ({ data: new Uint8ClampedArray(4) }) };
  const context = new Proxy({}, { get: (_, key) => answers[key] ?? (() => undefined), set: () => true });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
});

const ink: ArrowInk = { width: 2, headSize: 6, headAtStart: false };

describe("capture box", () => {
  it("always contains the origin and at least one card", () => {
    expect(captureLayout([], 2, 40)).toEqual({ minX: 0, minY: 0, width: 480, height: 240, stageX: 40, stageY: 40 });
    expect(captureLayout([cardBounds({ posX: 500, posY: 300 })], 1, 60)).toMatchObject({ minX: 0, minY: 0, width: 820, height: 500 });
  });

  it("moves the stage so that the leftmost and topmost card lies at the padding", () => {
    expect(captureLayout([{ posX: -100, posY: -50 }, { posX: 300, posY: 0 }].map(cardBounds), 2, 40)).toEqual({
      minX: -100,
      minY: -50,
      width: 600 * 2 + 80,
      height: 130 * 2 + 80,
      stageX: 40 + 200,
      stageY: 40 + 100,
    });
  });

  // Two cards side by side, (0, 0) and (400, 0); arrows from the first to the second.
  const cards = [cardBounds({ posX: 0, posY: 0 }), cardBounds({ posX: 400, posY: 0 })];
  const straight: ArrowPath = { start: { x: 200, y: 40 }, control: { x: 300, y: 40 }, end: { x: 400, y: 40 } };
  const bent: ArrowPath = { start: { x: 160, y: 0 }, control: { x: 300, y: -200 }, end: { x: 440, y: 0 } };
  const nearTop: ArrowPath = { start: { x: 200, y: 4 }, control: { x: 300, y: 4 }, end: { x: 400, y: 4 } };
  it.each<[string, Bounds[], Partial<Bounds>]>([
    ["a straight arrow between them keeps the cards' box", [arrowBounds(straight, ink)], { left: 0, top: 0, right: 600, bottom: 80 }],
    ["a curve bent above them reaches its top", [arrowBounds(bent, ink)], { left: 0, right: 600, bottom: 80 }],
    [
      "a label wider than the cards widens it",
      [labelBounds({ x: 300, y: 40 }, { width: 800, height: 24 })],
      { left: 300 - 400.5, top: 0, right: 300 + 400.5, bottom: 80 },
    ],
    // The head is 6 wide about y = 4, and its tip's mitred outline reaches √5 past it.
    ["a head at the cards' top edge widens it by what pokes out", [arrowBounds(nearTop, ink)], { top: 1 - Math.sqrt(5), bottom: 80 }],
  ])("%s", (_, drawn, expected) => {
    const layout = captureLayout([...cards, ...drawn], 1, 0);
    const box = { left: layout.minX, top: layout.minY, right: layout.minX + layout.width, bottom: layout.minY + layout.height };
    expect(box).toMatchObject(expected);
  });

  it("holds a bent curve's top, the line's width above it", () => {
    // The curve turns at the control point: its top is there, the line's half width above.
    expect(arrowBounds(bent, ink).top).toBeCloseTo(-201, 6);
  });

  it.each<[string, ArrowPath, boolean]>([
    ["straight", straight, false],
    ["bent", bent, true],
    ["steep", { start: { x: 100, y: 80 }, control: { x: 120, y: 400 }, end: { x: 500, y: 410 } }, true],
    ["folded back", { start: { x: 0, y: 0 }, control: { x: 300, y: 50 }, end: { x: 100, y: 100 } }, false],
  ])("holds all that the scene graph's own arrow covers: %s", (_, path, twoWay) => {
    const arrow = new Arrow({
      points: [path.start.x, path.start.y, path.control.x, path.control.y, path.end.x, path.end.y],
      tension: 0.5,
      strokeWidth: 3,
      pointerLength: 9,
      pointerWidth: 9,
      pointerAtBeginning: twoWay,
    });
    const drawn = arrow.getSelfRect();
    const box = arrowBounds(path, { width: 3, headSize: 9, headAtStart: twoWay });
    expect(box.left).toBeLessThanOrEqual(drawn.x - 1.5);
    expect(box.top).toBeLessThanOrEqual(drawn.y - 1.5);
    expect(box.right).toBeGreaterThanOrEqual(drawn.x + drawn.width + 1.5);
    expect(box.bottom).toBeGreaterThanOrEqual(drawn.y + drawn.height + 1.5);
    // No more than a mitred head's reach beyond it.
    expect(drawn.x - box.left).toBeLessThan(4);
    expect(box.right - (drawn.x + drawn.width)).toBeLessThan(4);
  });

  it("wraps the picture in an SVG document of the same size", () => {
    const svg = svgWrapping("data:image/png;base64,AAA", 30, 20);
    const doc = new DOMParser().parseFromString(svg, "image/svg+xml");
    const root = doc.documentElement;
    expect(root.namespaceURI).toBe("http://www.w3.org/2000/svg");
    expect(root.getAttribute("viewBox")).toBe("0 0 30 20");
    expect(root.children).toHaveLength(1);
    expect(root.children[0].getAttribute("href")).toBe("data:image/png;base64,AAA");
  });
});
