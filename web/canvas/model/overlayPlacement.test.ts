import { describe, expect, it } from "vitest";
import { labelPickerPosition } from "./overlayPlacement";

describe("label picker", () => {
  it("opens inside the canvas", () => {
    expect(labelPickerPosition({ x: 900, y: 700 }, { width: 1000, height: 800 })).toEqual({ x: 780, y: 600 });
    expect(labelPickerPosition({ x: 50, y: 40 }, { width: 100, height: 100 })).toEqual({ x: 8, y: 8 });
    expect(labelPickerPosition({ x: 200, y: 200 }, null)).toEqual({ x: 80, y: 100 });
  });
});
