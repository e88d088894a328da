import { describe, expect, it } from "vitest";
import { criticalScoreColor, lerpHexColor, parseHexColor } from "./criticalColor";

describe("critical colours", () => {
  it.each([
    [0, "rgb(203, 213, 225)"],
    [50, "rgb(250, 204, 21)"],
    [100, "rgb(239, 68, 68)"],
    [-5, "rgb(203, 213, 225)"],
    [150, "rgb(239, 68, 68)"],
  ])("score %d is %s", (score, colour) => {
    expect(criticalScoreColor(score)).toBe(colour);
  });

  it("reads three and six digits and keeps the first colour when one is unreadable", () => {
    expect(parseHexColor("#abc")).toEqual({ r: 0xaa, g: 0xbb, b: 0xcc });
    expect(parseHexColor("0f172a")).toEqual({ r: 15, g: 23, b: 42 });
    expect(parseHexColor("#abcd")).toBeNull();
    expect(lerpHexColor("#000", "nope", 0.5)).toBe("#000");
  });
});
