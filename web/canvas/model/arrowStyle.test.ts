import { describe, expect, it } from "vitest";
import { arrowStyle } from "./arrowStyle";

describe("arrow look", () => {
  it.each([
    [0, false, 1, 6],
    [1, true, 2, 6],
    [3, false, 3, 9],
    [4, true, 5, 15],
  ])("thickness %d selected %s: width %d, head %d", (thickness, selected, width, headSize) => {
    expect(arrowStyle({ selected, highlighted: false, dimmed: false }, thickness)).toMatchObject({ width, headSize });
  });
});
