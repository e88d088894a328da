import { describe, expect, it } from "vitest";
import { cardStyle, type CardState } from "./cardStyle";

describe("card emphasis", () => {
  const base: CardState = { missing: false, selected: false, hovered: false, snapTarget: false, searchFocus: false, score: null };

  it("keeps the missing outline on a selected card but takes the selected shadow blur", () => {
    const style = cardStyle({ ...base, missing: true, selected: true });
    expect(style).toMatchObject({ stroke: "#f87171", strokeWidth: 3, shadowBlur: 20, bodyOpacity: 0.85, headerFill: "#fee2e2" });
  });

  it.each([
    [{}, "#38bdf8", 1.5, 8],
    [{ hovered: true }, "#0ea5e9", 2.5, 20],
    [{ snapTarget: true }, "#22c55e", 2.5, 20],
    [{ selected: true, hovered: true }, "#facc15", 3, 20],
    [{ searchFocus: true, selected: true }, "#8b5cf6", 4, 25],
  ])("state %o: stroke %s, width %d, blur %d", (state, stroke, strokeWidth, shadowBlur) => {
    expect(cardStyle({ ...base, ...state })).toMatchObject({ stroke, strokeWidth, shadowBlur });
  });

  it("colours the header by score and then writes the header text dark", () => {
    expect(cardStyle({ ...base, missing: true, score: 0 })).toMatchObject({
      headerFill: "rgb(203, 213, 225)",
      headerTextColor: "#0f172a",
    });
  });
});
