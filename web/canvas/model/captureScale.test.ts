import { describe, expect, it } from "vitest";
import { CANVAS_LIMITS, captureScale } from "./captureScale";

const drawn = (box: [number, number], scale: number, padding: number) => [
  box[0] * scale + 2 * padding,
  box[1] * scale + 2 * padding,
];

describe("capture scale", () => {
  const limits = { maxSide: 1000, maxArea: 500_000 };

  it.each([
    { name: "a small map keeps the asked scale", box: [200, 80], scale: 2, want: 2 },
    { name: "a map exactly at the side limit keeps it", box: [440, 80], scale: 2, want: 2 },
    { name: "a wide map is held by the side", box: [2000, 80], scale: 2, want: (1000 - 120) / 2000 },
    { name: "a tall map is held by the side", box: [80, 4000], scale: 1, want: (1000 - 120) / 4000 },
  ])("$name", ({ box, scale, want }) => {
    expect(captureScale(box[0], box[1], scale, 60, limits)).toBeCloseTo(want, 9);
  });

  it("a square map is held by the area, as large as the area allows", () => {
    const s = captureScale(800, 800, 2, 60, limits);
    const [width, height] = drawn([800, 800], s, 60);
    expect(width * height).toBeLessThanOrEqual(limits.maxArea);
    expect(width * height).toBeGreaterThan(limits.maxArea * 0.999_999);
    expect(width).toBeLessThan(limits.maxSide);
  });

  it("never answers a scale whose picture passes a limit, nor one above the asked scale", () => {
    for (const [w, h] of [[123.4, 987.6], [3333, 3333], [200, 80], [99_999, 81], [50_000, 50_000]]) {
      for (const scale of [1, 2, 3.5]) {
        const s = captureScale(w, h, scale, 60);
        const [width, height] = drawn([w, h], s, 60);
        expect(s).toBeLessThanOrEqual(scale);
        expect(width).toBeLessThanOrEqual(CANVAS_LIMITS.maxSide);
        expect(height).toBeLessThanOrEqual(CANVAS_LIMITS.maxSide);
        expect(width * height).toBeLessThanOrEqual(CANVAS_LIMITS.maxArea);
      }
    }
  });

  it("answers 0 when the padding alone does not fit", () => {
    expect(captureScale(200, 80, 2, 600, limits)).toBe(0);
  });

  it("holds the web view's limits: a 5,000-card row at scale 2 is drawn smaller", () => {
    const s = captureScale(5000 * 226, 80, 2, 60);
    expect(s).toBeLessThan(2);
    expect(drawn([5000 * 226, 80], s, 60)[0]).toBeCloseTo(CANVAS_LIMITS.maxSide, 6);
  });
});
