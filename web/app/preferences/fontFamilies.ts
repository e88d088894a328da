// Which families of a CSS font list this web view can find. A family it lacks is looked for
// anew for every size and weight the page lays out, and on a machine without it each look
// costs as much as finding a font: the interface font list keeps only the families found, so
// the text falls back to exactly the font it would have fallen back to anyway. It only
// measures text; it never loads a font of its own.

// Generic families and system keywords always resolve to some font; they are never dropped.
const GENERIC = new Set([
  "serif",
  "sans-serif",
  "monospace",
  "cursive",
  "fantasy",
  "system-ui",
  "ui-serif",
  "ui-sans-serif",
  "ui-monospace",
  "ui-rounded",
  "emoji",
  "math",
  "fangsong",
]);

// Wide and narrow letters, so that two different fonts can hardly measure alike.
const PROBE = "mmmmmmmmmmlllliiiWWWQQ@#0123456789";
const PROBE_SIZE = "72px";

/** The width of PROBE in the given CSS font family list. */
export type MeasureFamilies = (families: string) => number;

/**
 * A family is found when text in it measures otherwise than in each of two generic families
 * it would otherwise fall back to: a missing family measures as its fallback, and no font
 * measures as both a monospaced and a serif one.
 */
function found(family: string, measure: MeasureFamilies): boolean {
  return ["monospace", "serif"].some((generic) => measure(`${family}, ${generic}`) !== measure(generic));
}

/** The list without the families that measure as missing; generic families always stay. */
export function foundFamilies(list: string, measure: MeasureFamilies): string {
  const families = list.split(",").map((family) => family.trim());
  const kept = families.filter((family) => GENERIC.has(family.replace(/["']/g, "").toLowerCase()) || found(family, measure));
  return kept.join(", ");
}

/** Measures with the web view's own text layout; null where the page has no 2D canvas. */
export function canvasMeasure(): MeasureFamilies | null {
  const context = document.createElement("canvas").getContext("2d");
  if (!context) return null;
  return (families) => {
    context.font = `${PROBE_SIZE} ${families}`;
    return context.measureText(PROBE).width;
  };
}
