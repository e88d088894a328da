// Decides which of the report's fonts draws each character: the main font where it has the
// glyph, else the fallback font, else a visible replacement mark. It never hands a font a
// character that font lacks, so no character is ever drawn as another letter.

/** Drawn, in the main font, for a character no font has. */
export const REPLACEMENT_MARK = "\u25A1";

export type FontSlot = "main" | "fallback";

export interface TextRun {
  slot: FontSlot;
  text: string;
}

export interface Coverage {
  main(codePoint: number): boolean;
  fallback(codePoint: number): boolean;
}

/**
 * The text as runs of one font each, in order. Characters no font covers become the
 * replacement mark and are added to `missing`. Tabs are drawn as spaces.
 */
export function textRuns(text: string, coverage: Coverage, missing: Set<string>): TextRun[] {
  const runs: TextRun[] = [];
  const push = (slot: FontSlot, character: string) => {
    const last = runs[runs.length - 1];
    if (last?.slot === slot) last.text += character;
    else runs.push({ slot, text: character });
  };
  for (const original of text) {
    const character = original === "\t" ? " " : original;
    const codePoint = character.codePointAt(0)!;
    if (coverage.main(codePoint)) push("main", character);
    else if (coverage.fallback(codePoint)) push("fallback", character);
    else {
      missing.add(character);
      push("main", REPLACEMENT_MARK);
    }
  }
  return runs;
}

/** The one log line for the characters a document could not draw, or none. */
export function missingGlyphsMessage(missing: ReadonlySet<string>): string | null {
  if (missing.size === 0) return null;
  const list = [...missing].map((character) => `U+${character.codePointAt(0)!.toString(16).toUpperCase().padStart(4, "0")}`);
  return `[export] no font has ${list.join(", ")}; drawn as ${REPLACEMENT_MARK}`;
}
