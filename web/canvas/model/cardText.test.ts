import { describe, expect, it } from "vitest";
import { fileIcon, nodeLabel, shortLabel, typeText } from "./cardText";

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
