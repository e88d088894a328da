import { describe, expect, it } from "vitest";
import { captureLayout, svgWrapping } from "./captureBox";
import { cullBounds, isArrowVisible, isCardVisible, sameBounds, snapBounds, visibleCards } from "./culling";
import { cardContains, nodeAt, nodeEdgePoint, relationshipAnchorOffsets, relationshipControlPoint, relationshipPath } from "./geometry";
import { gridLines } from "./grid";
import { snapPosition } from "./snapping";

const card = (id: number, posX: number, posY: number, rotation = 0) => ({ id, posX, posY, rotation });

describe("edge points", () => {
  it.each([
    [{ x: 1000, y: 40 }, { x: 200, y: 40 }],
    [{ x: -1000, y: 40 }, { x: 0, y: 40 }],
    [{ x: 100, y: 1000 }, { x: 100, y: 80 }],
    [{ x: 100, y: -1000 }, { x: 100, y: 0 }],
    [{ x: 300, y: 140 }, { x: 180, y: 80 }], // steeper than the diagonal: leaves through the bottom side
    [{ x: 100, y: 40 }, { x: 200, y: 40 }], // the centre itself: middle of the right side
  ])("towards %o leaves the card at %o", (point, expected) => {
    const edge = nodeEdgePoint(point, card(1, 0, 0));
    expect(edge.x).toBeCloseTo(expected.x);
    expect(edge.y).toBeCloseTo(expected.y);
  });

  it("turns with a rotated card", () => {
    const edge = nodeEdgePoint({ x: 100, y: 1000 }, card(1, 0, 0, 90));
    expect(edge.x).toBeCloseTo(100);
    expect(edge.y).toBeCloseTo(140); // the half width now points down
  });

  it("places the control point off the midpoint of the centres", () => {
    expect(relationshipControlPoint({ controlX: 10, controlY: -5 }, card(1, 0, 0), card(2, 400, 200))).toEqual({ x: 310, y: 135 });
    const path = relationshipPath({ controlX: 0, controlY: 0 }, card(1, 0, 0), card(2, 400, 0));
    expect([path.start.x, path.start.y, path.end.x, path.end.y].map(Math.round)).toEqual([200, 40, 400, 40]);
  });

  it("gives anchor offsets relative to each centre, all 0 when a node is missing", () => {
    const offsets = relationshipAnchorOffsets(card(1, 0, 0), card(2, 400, 0), { x: 300, y: 40 });
    expect(Object.values(offsets).map((v) => Math.round(v) + 0)).toEqual([100, 0, -100, 0]);
    expect(relationshipAnchorOffsets(card(1, 0, 0), undefined, { x: 0, y: 0 })).toEqual({ startDx: 0, startDy: 0, endDx: 0, endDy: 0 });
  });

  it("finds the first card in list order under a point, edges included", () => {
    const nodes = [card(1, 0, 0), card(2, 100, 0), card(3, 500, 500)];
    expect(cardContains(nodes[0], { x: 200, y: 80 })).toBe(true);
    expect(nodeAt(nodes, { x: 150, y: 10 })?.id).toBe(1);
    expect(nodeAt(nodes, { x: 150, y: 10 }, 1)?.id).toBe(2);
    expect(nodeAt(nodes, { x: 400, y: 400 })).toBeNull();
  });
});

describe("snapping", () => {
  it.each([
    [true, true, 35, { x: 53, y: 18 }, { x: 70, y: 35 }],
    [true, true, 35, { x: 52, y: -18 }, { x: 35, y: -35 }],
    [true, true, 0, { x: 17, y: 18 }, { x: 0, y: 35 }],
    [true, true, 20, { x: 29, y: 31 }, { x: 20, y: 40 }],
    [true, false, 35, { x: 52, y: 18 }, { x: 52, y: 18 }],
    [false, true, 35, { x: 52, y: 18 }, { x: 52, y: 18 }],
  ])("snap %s, grid %s, size %d: %o goes to %o", (snap, grid, size, from, to) => {
    expect(snapPosition(from, snap, grid, size)).toEqual(to);
  });
});

describe("grid lines", () => {
  it("covers the visible area and 400 units beyond it, starting on a multiple of the step", () => {
    const lines = gridLines({ x: 10, y: -30, width: 100, height: 50 }, 35);
    expect(lines.xs[0]).toBe(Math.floor(-390 / 35) * 35);
    expect(lines.xs[lines.xs.length - 1]).toBeLessThanOrEqual(510);
    expect(lines.xs[lines.xs.length - 1] + 35).toBeGreaterThan(510);
    expect(lines.ys[0]).toBe(Math.floor(-430 / 35) * 35);
    expect(lines.xs.every((x) => x % 35 === 0)).toBe(true);
  });
});

describe("culling", () => {
  const bounds = cullBounds({ x: 0, y: 0, width: 1000, height: 800 }, 300);

  it.each([
    [card(1, 500, 400), true],
    [card(1, -480, 0), true], // its right edge reaches into the margin
    [card(1, -520, 0), false],
    [card(1, 1300, 0), true],
    [card(1, 1301, 0), false],
    [card(1, 0, 1101), false],
  ])("card %o drawn: %s", (node, drawn) => {
    expect(isCardVisible(node, bounds)).toBe(drawn);
  });

  it("keeps an arrow whose bulge may reach the area even when its three points lie outside", () => {
    const far = { start: { x: -2000, y: 100 }, control: { x: -1500, y: 100 }, end: { x: -1000, y: 100 } };
    expect(isArrowVisible(far, bounds)).toBe(false);
    const across = { start: { x: -2000, y: 100 }, control: { x: 500, y: -2000 }, end: { x: 3000, y: 100 } };
    expect(isArrowVisible(across, bounds)).toBe(true);
    const bulging = { start: { x: -900, y: 0 }, control: { x: -700, y: 0 }, end: { x: -500, y: 900 } };
    expect(isArrowVisible(bulging, bounds)).toBe(true);
  });
});

describe("culling bounds and lists", () => {
  it.each([
    [{ left: -250, top: 30, right: 1210, bottom: 800 }, { left: -300, top: 0, right: 1300, bottom: 800 }],
    [{ left: 0, top: -1, right: 1, bottom: 99.5 }, { left: 0, top: -100, right: 100, bottom: 100 }],
  ])("snaps %o outwards to %o", (bounds, snapped) => {
    expect(snapBounds(bounds, 100)).toEqual(snapped);
  });

  it("gives equal bounds for small pans, so the layers keep theirs", () => {
    const at = (x: number) => snapBounds(cullBounds({ x, y: 0, width: 1000, height: 800 }, 300), 100);
    expect(sameBounds(at(10), at(40))).toBe(true);
    expect(sameBounds(at(10), at(120))).toBe(false);
    expect(sameBounds(null, null)).toBe(true);
    expect(sameBounds(at(10), null)).toBe(false);
  });

  it("keeps the cards near the view and the kept ones, in list order; null bounds keep all", () => {
    const bounds = cullBounds({ x: 0, y: 0, width: 1000, height: 800 }, 300);
    const list = [card(1, 5000, 0), card(2, 100, 100), card(3, -5000, 0), card(4, 900, 700)];
    expect(visibleCards(list, bounds).map((n) => n.id)).toEqual([2, 4]);
    expect(visibleCards(list, bounds, (id) => id === 3).map((n) => n.id)).toEqual([2, 3, 4]);
    expect(visibleCards(list, null)).toBe(list);
  });
});

describe("capture box", () => {
  it("always contains the origin and at least one card", () => {
    expect(captureLayout([], 2, 40)).toEqual({ minX: 0, minY: 0, width: 480, height: 240, stageX: 40, stageY: 40 });
    expect(captureLayout([{ posX: 500, posY: 300 }], 1, 60)).toMatchObject({ minX: 0, minY: 0, width: 820, height: 500 });
  });

  it("moves the stage so that the leftmost and topmost card lies at the padding", () => {
    expect(captureLayout([{ posX: -100, posY: -50 }, { posX: 300, posY: 0 }], 2, 40)).toEqual({
      minX: -100,
      minY: -50,
      width: 600 * 2 + 80,
      height: 130 * 2 + 80,
      stageX: 40 + 200,
      stageY: 40 + 100,
    });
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
