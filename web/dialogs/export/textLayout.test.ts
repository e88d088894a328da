import { describe, expect, it } from "vitest";
import { breakLines } from "./textLayout";

// Every character one unit wide, "W" three: widths read straight off the strings.
const measure = (text: string) => [...text].reduce((sum, character) => sum + (character === "W" ? 3 : 1), 0);

describe("breaking a text into lines", () => {
  it.each([
    { name: "a text that fits stays one line", text: "short text", width: 20, lines: ["short text"] },
    { name: "spaced words break between words", text: "aaa bbb ccc", width: 7, lines: ["aaa bbb", "ccc"] },
    { name: "explicit breaks are kept, empty lines too", text: "one\n\ntwo\r\nthree", width: 20, lines: ["one", "", "two", "three"] },
    { name: "an empty text is one empty line", text: "", width: 5, lines: [""] },
    { name: "a word wider than the width breaks at any character", text: "/case/very/long/path", width: 8, lines: ["/case/ve", "ry/long/", "path"] },
    { name: "a long word fills the rest of its line first", text: "ab cdefghijkl", width: 5, lines: ["ab cd", "efghi", "jkl"] },
    { name: "a long word starts a line when not even its first character fits", text: "abcd efghijk", width: 5, lines: ["abcd", "efghi", "jk"] },
    { name: "widths are measured, not counted", text: "WWWW", width: 7, lines: ["WW", "WW"] },
    { name: "a character wider than the width still takes a line", text: "WW", width: 2, lines: ["W", "W"] },
    { name: "CJK without spaces breaks at any character", text: "東京メモ東京メモ", width: 3, lines: ["東京メ", "モ東京", "メモ"] },
  ])("$name", ({ text, width, lines }) => {
    expect(breakLines(text, width, measure)).toEqual(lines);
  });

  it("keeps every line within the width and loses no character", () => {
    const text = "Müller v. Tanaka – 東京 2024 /Users/me/ACaseWithAVeryLongFolderNameWithoutSpaces/and/more.pdf";
    for (const width of [4, 9, 17, 30]) {
      const lines = breakLines(text, width, measure);
      for (const line of lines) expect(measure(line)).toBeLessThanOrEqual(width);
      expect(lines.join("").replace(/ /g, "")).toBe(text.replace(/ /g, ""));
    }
  });
});
