import { describe, expect, it } from "vitest";
import type { PaintedPart } from "../parts";
import type { CaptureScene } from "./scene";
import { stripParts } from "./stripParts";

const item = (name: string, top: number, bottom: number): PaintedPart => ({ part: { kind: "Rect", key: name, attrs: {} }, top, bottom });

// Scale 2, map row 0 at picture row 10: picture rows r show map rows (r - 10) / 2.
const scene: CaptureScene = {
  width: 100,
  height: 400,
  scale: 2,
  originX: 0,
  originY: 10,
  opaque: true,
  layers: [[item("background", -1e12, 1e12)], [item("high", 0, 40), item("low", 100, 150)], [item("across", 30, 120)]],
};

describe("stripParts", () => {
  it.each([
    ["the first strip, from row 0", { index: 0, y: 0, rows: 80, last: false }, ["background", "high", "across"]],
    // Rows 100..200: map rows 45..95.
    ["a middle strip, with the row above it", { index: 1, y: 100, rows: 100, last: false }, ["background", "across"]],
    ["a strip reaching an item by its first row", { index: 2, y: 210, rows: 100, last: true }, ["background", "low", "across"]],
  ])("%s draws what reaches it, in drawing order", (_, strip, names) => {
    expect(stripParts(scene, strip).map((part) => part.part.key)).toEqual(names);
  });

  it("names an item by the same key in every strip", () => {
    const first = stripParts(scene, { index: 0, y: 0, rows: 80, last: false });
    const later = stripParts(scene, { index: 2, y: 210, rows: 100, last: true });
    expect(first.find((part) => part.part.key === "across")?.key).toBe(later.find((part) => part.part.key === "across")?.key);
  });
});
