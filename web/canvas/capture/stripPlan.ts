// How a picture is cut into horizontal strips for drawing and encoding: strips small
// enough that their pixels are quick to allocate again and again, large enough that few
// items are drawn twice.

/** About 8 MiB of pixels per strip. */
const STRIP_BYTES = 8 * 1024 * 1024;
const MIN_ROWS = 16;
const MAX_ROWS = 1024;

export interface Strip {
  index: number;
  /** The strip's first row in the picture, and its number of rows. */
  y: number;
  rows: number;
  last: boolean;
}

export function rowsPerStrip(width: number): number {
  return Math.max(MIN_ROWS, Math.min(MAX_ROWS, Math.floor(STRIP_BYTES / (Math.max(1, width) * 4))));
}

export function stripPlan(width: number, height: number): Strip[] {
  const rows = rowsPerStrip(width);
  const strips: Strip[] = [];
  for (let y = 0, index = 0; y < height; y += rows, index++) {
    const count = Math.min(rows, height - y);
    strips.push({ index, y, rows: count, last: y + count >= height });
  }
  return strips;
}
