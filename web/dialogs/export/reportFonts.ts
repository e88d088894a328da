// Loads the report's fonts and registers them in a document: a Helvetica-compatible sans in
// regular and bold, and a fallback for the scripts it lacks (CJK). The files ship with the
// page's assets and are fetched only when a report is made, never with the page itself.
// It never picks a font for a character; fontCoverage does.

import type { jsPDF } from "jspdf";

/** The files under the page's fonts/ folder, copied there by the build. */
export const REPORT_FONT_FILES = {
  regular: "LiberationSans-Regular.ttf",
  bold: "LiberationSans-Bold.ttf",
  fallback: "DroidSansFallbackFull.ttf",
} as const;

export type ReportFontRole = keyof typeof REPORT_FONT_FILES;
export type ReportFontData = Record<ReportFontRole, Uint8Array>;

// The names the document gives them. Only the glyphs used are embedded, and a subset's
// name carries a six-letter tag so readers know it is one.
const FONT_NAMES: Record<ReportFontRole, string> = {
  regular: "CRVRGA+LiberationSans",
  bold: "CRVBDA+LiberationSans-Bold",
  fallback: "CRVFBA+DroidSansFallback",
};

export interface ReportFonts {
  /** The document's font name for a role. */
  name(role: ReportFontRole): string;
  /** Whether the role's font has a glyph for the code point. */
  covers(role: ReportFontRole, codePoint: number): boolean;
}

let loading: Promise<ReportFontData> | null = null;

async function fetchFont(file: string): Promise<Uint8Array> {
  const response = await fetch(new URL(`fonts/${file}`, document.baseURI));
  if (!response.ok) throw new Error(`The report font ${file} could not be loaded (${response.status})`);
  return new Uint8Array(await response.arrayBuffer());
}

/** The font files, fetched once on first use; a failed load is tried again next time. */
export function loadReportFonts(): Promise<ReportFontData> {
  loading ??= (async () => {
    const [regular, bold, fallback] = await Promise.all(
      [REPORT_FONT_FILES.regular, REPORT_FONT_FILES.bold, REPORT_FONT_FILES.fallback].map(fetchFont),
    );
    return { regular, bold, fallback };
  })().catch((error: unknown) => {
    loading = null;
    throw error;
  });
  return loading;
}

/** The bytes as the one-byte-per-character text the document's font store takes. */
function binaryText(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let offset = 0; offset < bytes.length; offset += 0x8000) {
    parts.push(String.fromCharCode(...bytes.subarray(offset, offset + 0x8000)));
  }
  return parts.join("");
}

/** Adds the three fonts to the document, each encoded by glyph id with a map back to Unicode. */
export function registerReportFonts(doc: jsPDF, data: ReportFontData): ReportFonts {
  const glyphMaps = {} as Record<ReportFontRole, Record<number, number>>;
  for (const role of Object.keys(FONT_NAMES) as ReportFontRole[]) {
    const file = REPORT_FONT_FILES[role];
    doc.addFileToVFS(file, binaryText(data[role]));
    doc.addFont(file, FONT_NAMES[role], "normal", "normal", "Identity-H");
    doc.setFont(FONT_NAMES[role], "normal");
    glyphMaps[role] = doc.getFont().metadata.cmap.unicode.codeMap;
  }
  return {
    name: (role) => FONT_NAMES[role],
    // The writer encodes UTF-16 units one at a time, so nothing past the first plane is drawable.
    covers: (role, codePoint) => codePoint <= 0xffff && (glyphMaps[role][codePoint] ?? 0) > 0,
  };
}
