// Writes the report's text: each line is split into runs of the font that has its glyphs
// and drawn run after run, measured in the same fonts so the layout matches what is drawn.
// It only writes text; pages, pictures and lines stay with the report.

import type { jsPDF } from "jspdf";
import { missingGlyphsMessage, textRuns, type TextRun } from "./fontCoverage";
import type { ReportFonts } from "./reportFonts";
import { breakLines } from "./textLayout";

export type PenStyle = "normal" | "bold";

/** A multi-line value steps down by this times the font size. */
const LINE_HEIGHT = 1.15;

export interface ReportPen {
  font(style: PenStyle, size: number): void;
  /** Writes one line with its baseline at y. */
  text(line: string, x: number, y: number): void;
  /** Writes the lines from a first baseline at y, each the line height lower. */
  lines(lines: readonly string[], x: number, y: number): void;
  /** The text broken into lines that fit the width in the current font. */
  split(text: string, width: number): string[];
  width(text: string): number;
  /** Logs, once, the characters no font had. */
  finish(): void;
}

export function createReportPen(doc: jsPDF, fonts: ReportFonts): ReportPen {
  let style: PenStyle = "normal";
  let size = 10;
  const missing = new Set<string>();
  const mainRole = () => (style === "bold" ? "bold" : "regular");
  const coverage = {
    main: (codePoint: number) => fonts.covers(mainRole(), codePoint),
    fallback: (codePoint: number) => fonts.covers("fallback", codePoint),
  };
  const use = (run: TextRun) => doc.setFont(fonts.name(run.slot === "main" ? mainRole() : "fallback"), "normal");
  const runWidth = (run: TextRun) => {
    use(run);
    return doc.getStringUnitWidth(run.text) * size;
  };
  const width = (text: string) => textRuns(text, coverage, new Set()).reduce((sum, run) => sum + runWidth(run), 0);
  const text = (line: string, x: number, y: number) => {
    for (const run of textRuns(line, coverage, missing)) {
      use(run);
      doc.text(run.text, x, y);
      x += runWidth(run);
    }
  };
  return {
    font(nextStyle, nextSize) {
      style = nextStyle;
      size = nextSize;
      doc.setFontSize(size);
    },
    text,
    lines(lines, x, y) {
      lines.forEach((line, index) => text(line, x, y + index * size * LINE_HEIGHT));
    },
    split: (value, fit) => breakLines(value, fit, width),
    width,
    finish() {
      const message = missingGlyphsMessage(missing);
      if (message) console.warn(message);
    },
  };
}
