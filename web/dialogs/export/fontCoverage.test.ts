import { beforeAll, describe, expect, it, vi } from "vitest";
import { jsPDF } from "jspdf";
import { missingGlyphsMessage, REPLACEMENT_MARK, textRuns, type Coverage } from "./fontCoverage";
import { createReportPen } from "./reportPen";
import { registerReportFonts, type ReportFonts } from "./reportFonts";
import { testReportFonts } from "./testPdf";

// Latin in the main font, CJK in the fallback, nothing else.
const small: Coverage = {
  main: (codePoint) => codePoint < 0x3000 && codePoint !== 0x2603,
  fallback: (codePoint) => codePoint >= 0x3000 && codePoint < 0xa000,
};

describe("choosing a font per character", () => {
  it.each([
    { text: "plain", runs: [{ slot: "main", text: "plain" }], missing: [] },
    { text: "Müller – 東京 2024", runs: [{ slot: "main", text: "Müller – " }, { slot: "fallback", text: "東京" }, { slot: "main", text: " 2024" }], missing: [] },
    { text: "a☃b", runs: [{ slot: "main", text: `a${REPLACEMENT_MARK}b` }], missing: ["☃"] },
    { text: "x😀", runs: [{ slot: "main", text: `x${REPLACEMENT_MARK}` }], missing: ["😀"] },
    { text: "a\tb", runs: [{ slot: "main", text: "a b" }], missing: [] },
  ])("$text", ({ text, runs, missing }) => {
    const found = new Set<string>();
    expect(textRuns(text, small, found)).toEqual(runs);
    expect([...found]).toEqual(missing);
  });

  it("names each missing character once in one log line", () => {
    expect(missingGlyphsMessage(new Set())).toBeNull();
    expect(missingGlyphsMessage(new Set(["☃", "😀"]))).toBe(`[export] no font has U+2603, U+1F600; drawn as ${REPLACEMENT_MARK}`);
  });
});

describe("the report's fonts", () => {
  let doc: jsPDF;
  let fonts: ReportFonts;
  beforeAll(async () => {
    doc = new jsPDF({ unit: "pt", format: "a4" });
    fonts = registerReportFonts(doc, await testReportFonts());
  });

  it.each([
    { script: "Latin with accents", text: "Müller Tōkyō", role: "regular" },
    { script: "Greek", text: "Ελληνικά", role: "regular" },
    { script: "Cyrillic", text: "Кириллица", role: "bold" },
    { script: "arrows and dashes", text: "→ – —", role: "regular" },
    { script: "the replacement mark", text: REPLACEMENT_MARK, role: "bold" },
    { script: "CJK", text: "東京メモ中文ひらがなカタカナ", role: "fallback" },
  ] as const)("cover $script", ({ text, role }) => {
    for (const character of text.replace(/ /g, "")) expect(fonts.covers(role, character.codePointAt(0)!), character).toBe(true);
  });

  // Helvetica's own widths, in thousandths of the size (its AFM files).
  it.each([
    { style: "normal", widths: { " ": 278, a: 556, e: 556, i: 222, l: 222, m: 833, R: 722, B: 667, O: 778, W: 944, ":": 278 } },
    { style: "bold", widths: { " ": 278, a: 556, e: 556, i: 278, l: 278, m: 889, R: 722, B: 722, O: 778, W: 944, ":": 333 } },
  ] as const)("measure like Helvetica in $style, so the layout keeps its places", ({ style, widths }) => {
    const pen = createReportPen(doc, fonts);
    pen.font(style, 1000);
    for (const [character, width] of Object.entries(widths)) expect(pen.width(character), character).toBeCloseTo(width, -0.5);
  });

  it("log what no font has once per document, and draw the mark in its place", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const pen = createReportPen(doc, fonts);
    pen.font("normal", 10);
    pen.text("a\u{10348}b\u{10348}", 40, 40);
    pen.text("\u{10348}", 40, 60);
    expect(pen.width("\u{10348}")).toBe(pen.width(REPLACEMENT_MARK));
    pen.finish();
    expect(warn.mock.calls).toEqual([[`[export] no font has U+10348; drawn as ${REPLACEMENT_MARK}`]]);
    warn.mockRestore();
  });
});
