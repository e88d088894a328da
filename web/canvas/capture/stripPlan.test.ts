import { describe, expect, it } from "vitest";
import { rowsPerStrip, stripPlan } from "./stripPlan";

describe("stripPlan", () => {
  it.each([
    [1, 1],
    [200, 80],
    [16_377, 16_390],
    [32_767, 5],
  ])("covers a %i × %i picture with strips in order, the last marked", (width, height) => {
    const strips = stripPlan(width, height);
    let y = 0;
    strips.forEach((strip, index) => {
      expect(strip).toMatchObject({ index, y });
      expect(strip.rows).toBeGreaterThan(0);
      expect(strip.rows).toBeLessThanOrEqual(rowsPerStrip(width));
      y += strip.rows;
    });
    expect(y).toBe(height);
    expect(strips.map((strip) => strip.last)).toEqual(strips.map((_, index) => index === strips.length - 1));
  });

  it("keeps strips of wide pictures to about 16 MiB of pixels", () => {
    expect(rowsPerStrip(16_377) * 16_377 * 4).toBeLessThanOrEqual(16 * 1024 * 1024);
    expect(rowsPerStrip(100)).toBe(1024);
  });
});
