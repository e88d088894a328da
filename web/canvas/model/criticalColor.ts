// The colour ramp of critical-path scores: slate at 0, yellow at 50, red at 100. A score
// outside 0..100 is clamped, never extrapolated.

export interface RgbColour {
  r: number;
  g: number;
  b: number;
}

export function parseHexColor(text: string): RgbColour | null {
  let hex = text.startsWith("#") ? text.slice(1) : text;
  if (hex.length === 3) hex = Array.from(hex, (digit) => digit + digit).join("");
  if (hex.length !== 6 || !/^[0-9a-fA-F]{6}$/.test(hex)) return null;
  return {
    r: parseInt(hex.slice(0, 2), 16),
    g: parseInt(hex.slice(2, 4), 16),
    b: parseInt(hex.slice(4, 6), 16),
  };
}

/** Mixes two hex colours; the first one unchanged when either cannot be read. */
export function lerpHexColor(from: string, to: string, t: number): string {
  const a = parseHexColor(from);
  const b = parseHexColor(to);
  if (!a || !b) return from;
  const mix = (x: number, y: number) => Math.round(x + (y - x) * t);
  return `rgb(${mix(a.r, b.r)}, ${mix(a.g, b.g)}, ${mix(a.b, b.b)})`;
}

export function criticalScoreColor(score: number): string {
  const clamped = Math.min(100, Math.max(0, score));
  if (clamped <= 50) return lerpHexColor("#cbd5e1", "#facc15", clamped / 50);
  return lerpHexColor("#facc15", "#ef4444", (clamped - 50) / 50);
}
