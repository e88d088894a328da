import { describe, expect, it } from "vitest";
import { snapPosition } from "./snapping";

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
