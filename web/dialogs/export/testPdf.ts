// Reading back the documents the exports write, for the tests: the page boxes and the raw
// text of an uncompressed PDF, and the report's fonts read from where the Debian packages
// put them. Test support only; the page never imports it.

import { REPORT_FONT_FILES, type ReportFontData } from "./reportFonts";

const FONT_FOLDERS = ["/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/droid"];

let fonts: Promise<ReportFontData> | null = null;

/** The report's font files as the build ships them (fonts-liberation2, fonts-droid-fallback). */
export function testReportFonts(): Promise<ReportFontData> {
  fonts ??= (async () => {
    // Node's file access, kept out of the page's types.
    const fsModule = "node:fs";
    const fs = (await import(/* @vite-ignore */ fsModule)) as {
      existsSync(path: string): boolean;
      readFileSync(path: string): Uint8Array;
    };
    const read = (file: string) => {
      const folder = FONT_FOLDERS.find((candidate) => fs.existsSync(`${candidate}/${file}`));
      if (!folder) throw new Error(`${file} is not installed (scripts/install-deps.sh installs it)`);
      return new Uint8Array(fs.readFileSync(`${folder}/${file}`));
    };
    return {
      regular: read(REPORT_FONT_FILES.regular),
      bold: read(REPORT_FONT_FILES.bold),
      fallback: read(REPORT_FONT_FILES.fallback),
    };
  })();
  return fonts;
}

/** A valid PNG of one transparent pixel. */
export const ONE_PIXEL_PNG =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

export const pdfText = (bytes: Uint8Array) => new TextDecoder("latin1").decode(bytes);

/** Each page's width and height in points, in page order. */
export function pdfMediaBoxes(bytes: Uint8Array): number[][] {
  return [...pdfText(bytes).matchAll(/\/MediaBox \[([^\]]+)\]/g)].map((match) => {
    const [x0, y0, x1, y1] = match[1].trim().split(/\s+/).map(Number);
    return [x1 - x0, y1 - y0];
  });
}
