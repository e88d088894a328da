import { describe, expect, it } from "vitest";
import { cardContains, nodeAt, nodeEdgePoint, relationshipAnchorOffsets, relationshipControlPoint, relationshipPath } from "./geometry";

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
