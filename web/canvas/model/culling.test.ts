import { describe, expect, it } from "vitest";
import { arrowBox, boxVisible, cullBounds, isCardVisible, sameBounds, snapBounds, visibleCards } from "./culling";

const card = (id: number, posX: number, posY: number, rotation = 0) => ({ id, posX, posY, rotation });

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
    expect(boxVisible(arrowBox(far), bounds)).toBe(false);
    const across = { start: { x: -2000, y: 100 }, control: { x: 500, y: -2000 }, end: { x: 3000, y: 100 } };
    expect(boxVisible(arrowBox(across), bounds)).toBe(true);
    const bulging = { start: { x: -900, y: 0 }, control: { x: -700, y: 0 }, end: { x: -500, y: 900 } };
    expect(boxVisible(arrowBox(bulging), bounds)).toBe(true);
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
