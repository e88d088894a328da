import { describe, expect, it } from "vitest";
import { rowWindow } from "./rowWindow";

const hundred = Array.from({ length: 100 }, () => 100);

describe("rowWindow", () => {
  it.each([
    // scrollTop, viewHeight, margin → start, end, before, after
    { name: "top of the list", scrollTop: 0, view: 500, margin: 0, want: { start: 0, end: 5, before: 0, after: 9500 } },
    { name: "margin below the view", scrollTop: 0, view: 500, margin: 200, want: { start: 0, end: 7, before: 0, after: 9300 } },
    { name: "scrolled into the middle", scrollTop: 1050, view: 500, margin: 100, want: { start: 9, end: 17, before: 900, after: 8300 } },
    { name: "bottom of the list", scrollTop: 9600, view: 400, margin: 0, want: { start: 96, end: 100, before: 9600, after: 0 } },
    { name: "scrolled past the end", scrollTop: 20000, view: 400, margin: 0, want: { start: 100, end: 100, before: 0, after: 0 } },
  ])("$name", ({ scrollTop, view, margin, want }) => {
    expect(rowWindow(hundred, scrollTop, view, margin)).toEqual(want);
  });

  it("keeps the full height of the list whatever is rendered", () => {
    const heights = [96, 116, 96, 130, 96, 96, 116];
    const total = heights.reduce((a, b) => a + b, 0);
    for (const scrollTop of [0, 100, 250, 500]) {
      const shown = rowWindow(heights, scrollTop, 150, 20);
      const rendered = heights.slice(shown.start, shown.end).reduce((a, b) => a + b, 0);
      expect(shown.before + rendered + shown.after).toBe(total);
    }
  });

  it("takes the first rows while the view's height is not known yet", () => {
    expect(rowWindow(hundred, 0, 0, 600, 30)).toEqual({ start: 0, end: 30, before: 0, after: 7000 });
    expect(rowWindow([100, 100], 0, 0, 600, 30)).toEqual({ start: 0, end: 2, before: 0, after: 0 });
  });

  it("answers an empty window for an empty list", () => {
    expect(rowWindow([], 0, 500, 100)).toEqual({ start: 0, end: 0, before: 0, after: 0 });
  });
});
