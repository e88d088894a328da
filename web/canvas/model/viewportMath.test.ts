import { describe, expect, it } from "vitest";
import {
  animationFrame,
  clientToMap,
  fitViewport,
  mapToStage,
  panToNodeViewport,
  stageToMap,
  stepZoom,
  visibleArea,
  wheelFactor,
  zoomAboutPoint,
} from "./viewportMath";
import type { Viewport } from "./mapRecords";

const view = (zoom: number, x = 0, y = 0, gridVisible = true): Viewport => ({ zoom, pan: { x, y }, gridVisible });

describe("coordinate conversion", () => {
  it("maps stage points to map points and back", () => {
    const pan = { x: 40, y: -20 };
    const map = stageToMap({ x: 140, y: 80 }, pan, 2);
    expect(map).toEqual({ x: 50, y: 50 });
    expect(mapToStage(map, pan, 2)).toEqual({ x: 140, y: 80 });
  });

  it("takes the canvas element's offset off a client point first", () => {
    expect(clientToMap({ x: 310, y: 220 }, { x: 10, y: 20 }, { x: 100, y: 0 }, 0.5)).toEqual({ x: 400, y: 400 });
  });

  it("gives the visible map area of a stage", () => {
    expect(visibleArea(view(2, -100, 50), { width: 800, height: 600 })).toEqual({ x: 50, y: -25, width: 400, height: 300 });
  });
});

describe("zoom about the pointer", () => {
  it("keeps the map point under the pointer in place", () => {
    const before = view(1, 30, -10);
    const pointer = { x: 400, y: 300 };
    const after = zoomAboutPoint(before, 1.5, pointer);
    expect(after.zoom).toBe(1.5);
    const under = stageToMap(pointer, before.pan, before.zoom);
    expect(mapToStage(under, after.pan, after.zoom).x).toBeCloseTo(pointer.x);
    expect(mapToStage(under, after.pan, after.zoom).y).toBeCloseTo(pointer.y);
  });

  it.each([
    [view(2.9), 1.1, 3],
    [view(0.11), 1 / 1.1, 0.1],
    [view(3), 10, 3],
  ])("clamps %o × %d to %d", (before, factor, zoom) => {
    expect(zoomAboutPoint(before, factor, { x: 0, y: 0 }).zoom).toBeCloseTo(zoom);
  });

  it("zooms in for a wheel without vertical movement and out for one away from the user", () => {
    expect(wheelFactor(0, 1.05)).toBe(1.05);
    expect(wheelFactor(-3, 1.05)).toBe(1.05);
    expect(wheelFactor(3, 1.05)).toBeCloseTo(1 / 1.05);
  });

  it("steps the root's zoom about the origin within the range", () => {
    expect(stepZoom(view(1, 5, 6), "in")).toEqual(view(1.1, 5, 6));
    expect(stepZoom(view(2.9), "in").zoom).toBe(3);
    expect(stepZoom(view(0.105), "out").zoom).toBe(0.1);
  });
});

describe("fit", () => {
  const stage = { width: 1000, height: 800 };

  it("shows the default zoom at the origin without nodes", () => {
    expect(fitViewport([], stage, view(2, 9, 9, false))).toEqual(view(0.7, 0, 0, false));
  });

  it("centres a single card at the largest zoom leaving 120 pixels around it", () => {
    const fit = fitViewport([{ posX: 100, posY: 50 }], stage, view(1))!;
    expect(fit.zoom).toBe(3); // min(760 / 200, 560 / 80) is above the maximum
    expect(fit.pan).toEqual({ x: 500 - 200 * 3, y: 400 - 90 * 3 });
  });

  it("fits the box of all cards", () => {
    const fit = fitViewport([{ posX: 0, posY: 0 }, { posX: 1800, posY: 920 }], stage, view(1))!;
    // box 2000 × 1000: min(760 / 2000, 560 / 1000)
    expect(fit.zoom).toBeCloseTo(0.38);
    expect(fit.pan.x).toBeCloseTo(500 - 1000 * 0.38);
    expect(fit.pan.y).toBeCloseTo(400 - 500 * 0.38);
  });

  it("falls to the minimum zoom on a stage smaller than the margins and does nothing without a size", () => {
    expect(fitViewport([{ posX: 0, posY: 0 }], { width: 200, height: 800 }, view(1))!.zoom).toBe(0.1);
    expect(fitViewport([{ posX: 0, posY: 0 }], { width: 0, height: 800 }, view(1))).toBeNull();
  });

  it("pans a card's centre to the middle of the stage", () => {
    expect(panToNodeViewport({ posX: 100, posY: 60 }, stage, view(2, 1, 1, false))).toEqual(view(2, 500 - 400, 400 - 200, false));
    expect(panToNodeViewport({ posX: 0, posY: 0 }, { width: 1000, height: 0 }, view(1))).toBeNull();
  });
});

describe("animation", () => {
  it("eases from the start to the target and ends exactly there", () => {
    const from = view(1, 0, 0, true);
    const to = view(2, 100, -100, false);
    expect(animationFrame(from, to, 0, 300)).toEqual({ viewport: view(1, 0, 0, false), done: false });
    const half = animationFrame(from, to, 150, 300);
    expect(half.viewport.zoom).toBeCloseTo(1.875); // 1 − 0.5³ = 0.875
    expect(animationFrame(from, to, 400, 300)).toEqual({ viewport: to, done: true });
  });
});
