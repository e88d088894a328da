// Which rows of a long list a scrolled viewport needs, from the rows' heights: the rows
// that meet the view and a margin above and below it, and the space the rows left out
// take. Pure arithmetic: it never measures anything itself.

export interface RowWindow {
  /** First row to render. */
  start: number;
  /** One past the last row to render. */
  end: number;
  /** Height of the rows above `start`. */
  before: number;
  /** Height of the rows from `end` on. */
  after: number;
}

/**
 * The rows to render for a view of `viewHeight` scrolled by `scrollTop`, with `margin` of
 * rows beyond each edge. A view of unknown height (0, before the first layout) takes the
 * first `fallbackRows` rows, so that a list always shows its top at once.
 */
export function rowWindow(
  heights: readonly number[],
  scrollTop: number,
  viewHeight: number,
  margin: number,
  fallbackRows = 30,
): RowWindow {
  const from = viewHeight > 0 ? Math.max(0, scrollTop - margin) : 0;
  const to = viewHeight > 0 ? scrollTop + viewHeight + margin : Number.POSITIVE_INFINITY;
  let top = 0;
  let start = heights.length;
  let before = 0;
  for (let i = 0; i < heights.length; i++) {
    if (top + heights[i] > from) {
      start = i;
      before = top;
      break;
    }
    top += heights[i];
  }
  let end = start;
  let bottom = before;
  const limit = viewHeight > 0 ? heights.length : Math.min(heights.length, start + fallbackRows);
  while (end < limit && bottom < to) {
    bottom += heights[end];
    end++;
  }
  let after = 0;
  for (let i = end; i < heights.length; i++) after += heights[i];
  return { start, end, before, after };
}
