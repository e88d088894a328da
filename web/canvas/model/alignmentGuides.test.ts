import { describe, expect, it } from "vitest";
import { alignmentGuides } from "./alignmentGuides";

const card = (id: number, posX: number, posY: number) => ({ id, posX, posY });

describe("alignmentGuides", () => {
  // Centres: card 2 (100, 40), card 3 (200, 940), card 4 (800, 340).
  const others = [card(2, 0, 0), card(3, 100, 900), card(4, 700, 300)];
  it.each([
    ["centres 4 apart line up", 104, 2000, { x: 200, y: null }],
    ["centres 4.01 apart do not", 104.01, 2000, { x: null, y: null }],
    ["both axes, from different cards", 0, 296, { x: 100, y: 340 }],
  ])("%s", (_, x, y, expected) => {
    expect(alignmentGuides({ id: 1, x, y }, others)).toEqual(expected);
  });

  it("skips the dragged card and takes the first match in list order", () => {
    const nodes = [card(1, 0, 0), card(2, 3, 500), card(3, -3, 900)];
    expect(alignmentGuides({ id: 1, x: 0, y: 2000 }, nodes)).toEqual({ x: 103, y: null });
  });
});
