import { describe, expect, it } from "vitest";
import { fileTypeEmoji, formatBytes, formatDateTime } from "./format";

describe("formatBytes", () => {
  it.each([
    [null, "—"],
    [undefined, "—"],
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1_048_576, "1.0 MB"],
    [5 * 1024 ** 3, "5.0 GB"],
    [1024 ** 4, "1.0 TB"],
    [3 * 1024 ** 5, "3072.0 TB"],
  ])("%s bytes read %s", (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text);
  });
});

describe("formatDateTime", () => {
  it("shows no time for none or 0", () => {
    expect(formatDateTime(null)).toBe("—");
    expect(formatDateTime(0)).toBe("—");
  });

  it("shows the year, the day and the minute with two digits, not the seconds", () => {
    const text = formatDateTime(new Date(2024, 2, 5, 9, 7, 42).getTime());
    expect(text).toContain("2024");
    expect(text).toMatch(/\b5\b/);
    expect(text).toMatch(/:07\b/);
    expect(text).not.toContain("42");
  });
});

describe("fileTypeEmoji", () => {
  it.each([
    ["FOLDER", "📁"],
    ["folder", "📁"],
    ["png", "🖼️"],
    ["JPG", "🖼️"],
    ["Jpeg", "🖼️"],
    ["SVG", "🖼️"],
    ["GIF", "🖼️"],
    ["PDF", "📕"],
    ["md", "📝"],
    ["TXT", "📝"],
    ["DOCX", "📄"],
    [null, "📄"],
  ])("%s shows %s", (fileType, emoji) => {
    expect(fileTypeEmoji({ fileType })).toBe(emoji);
  });

  it("draws the picture emoji with its presentation selector", () => {
    expect([...fileTypeEmoji({ fileType: "GIF" })].map((c) => c.codePointAt(0))).toEqual([0x1f5bc, 0xfe0f]);
  });
});
