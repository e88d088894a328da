import { describe, expect, it } from "vitest";
import { gridLines } from "./grid";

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
