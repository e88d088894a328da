// The largest scale at which the web view can still draw a capture. It measures only and
// never draws; a capture drawn past these limits comes back blank, never as an error.

// WebKit refuses a canvas whose area passes 16384 × 16384 pixels (CanvasBase's
// maxCanvasArea outside iOS); a side past 32767 pixels is refused by the drawing
// backends the web view uses.
export const CANVAS_LIMITS = { maxSide: 32_767, maxArea: 16_384 * 16_384 } as const;

export interface CanvasLimits {
  maxSide: number;
  maxArea: number;
}

const fits = (width: number, height: number, limits: CanvasLimits) =>
  width <= limits.maxSide && height <= limits.maxSide && width * height <= limits.maxArea;

/**
 * The asked scale, or the largest smaller one at which a box of `boxWidth` × `boxHeight` map
 * units, drawn with `padding` pixels around it, fits the limits; 0 when even the padding
 * alone does not fit.
 */
export function captureScale(
  boxWidth: number,
  boxHeight: number,
  scale: number,
  padding: number,
  limits: CanvasLimits = CANVAS_LIMITS,
): number {
  const size = (s: number) => [boxWidth * s + 2 * padding, boxHeight * s + 2 * padding] as const;
  if (fits(...size(scale), limits)) return scale;
  if (!fits(2 * padding, 2 * padding, limits)) return 0;
  const p = 2 * padding;
  const bySide = (limits.maxSide - p) / Math.max(boxWidth, boxHeight);
  // (w·s + p)(h·s + p) = area, solved for s.
  const a = boxWidth * boxHeight;
  const b = p * (boxWidth + boxHeight);
  const c = p * p - limits.maxArea;
  const byArea = (-b + Math.sqrt(b * b - 4 * a * c)) / (2 * a);
  let fitted = Math.min(scale, bySide, byArea);
  // Rounding may leave the root a hair past the limit.
  while (fitted > 0 && !fits(...size(fitted), limits)) fitted *= 1 - 1e-12;
  return Math.max(0, fitted);
}
