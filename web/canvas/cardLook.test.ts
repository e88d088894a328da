import { describe, expect, it } from "vitest";
import { arrowStyle } from "./arrowStyle";
import { fileIcon, nodeLabel, shortLabel, typeText } from "./cardText";
import { cardStyle, type CardState } from "./cardStyle";
import { criticalScoreColor, lerpHexColor, parseHexColor } from "./criticalColor";

describe("card texts", () => {
  it.each([
    ["a".repeat(20), "a".repeat(20)],
    ["a".repeat(21), `${"a".repeat(17)}...`],
    // Emoji are single characters: 20 of them show whole, and a cut never splits one.
    ["📁".repeat(20), "📁".repeat(20)],
    [`${"x".repeat(16)}${"😀".repeat(5)}`, `${"x".repeat(16)}😀...`],
  ])("shortens %s to %s", (label, short) => {
    expect(shortLabel(label)).toBe(short);
    expect(shortLabel(label)).not.toMatch(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])/);
  });

  it("labels with the display name, else the file name", () => {
    expect(nodeLabel({ displayName: "Brief", fileName: "b.pdf" })).toBe("Brief");
    expect(nodeLabel({ displayName: "", fileName: "b.pdf" })).toBe("b.pdf");
    expect(nodeLabel({ displayName: null, fileName: "b.pdf" })).toBe("b.pdf");
  });

  it.each([
    ["FOLDER", "📁", "FOLDER"],
    ["PDF", "📕", "PDF"],
    ["JPEG", "🖼️", "JPEG"],
    ["TXT", "📝", "TXT"],
    ["GIF", "📄", "GIF"],
    ["", "📄", "FILE"],
    [null, "📄", "FILE"],
  ])("type %s shows %s and %s", (fileType, icon, text) => {
    expect(fileIcon(fileType)).toBe(icon);
    expect(typeText(fileType)).toBe(text);
  });
});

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
