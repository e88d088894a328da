import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { grownStageSize, useStageSize } from "./useStageSize";

const size = (width: number, height: number) => ({ width, height });

describe("grownStageSize", () => {
  it.each([
    ["a frame that fits keeps the canvases", size(800, 600), size(700, 600), size(800, 600)],
    ["a wider frame grows them to the window", size(800, 600), size(900, 600), size(1600, 1000)],
    ["a frame past the window grows them to the frame", size(800, 600), size(2000, 600), size(2000, 1000)],
    ["canvases not sized yet take the frame", size(1, 1), size(900, 700), size(900, 700)],
  ])("%s", (_, stage, frame, expected) => {
    expect(grownStageSize(stage, frame, size(1600, 1000))).toEqual(expected);
  });
});

describe("useStageSize", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.stubGlobal("innerWidth", 1600);
    vi.stubGlobal("innerHeight", 1000);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("keeps the canvases while a frame slides narrower, and fits them a second after it stops", () => {
    const { result, rerender } = renderHook(({ frame }) => useStageSize(frame), { initialProps: { frame: size(1200, 800) } });
    rerender({ frame: size(1200, 800) });
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current).toEqual(size(1200, 800));
    for (const width of [1100, 1000, 920]) {
      rerender({ frame: size(width, 800) });
      expect(result.current).toEqual(size(1200, 800));
      act(() => vi.advanceTimersByTime(300));
    }
    expect(result.current).toEqual(size(1200, 800));
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current).toEqual(size(920, 800));
  });

  it("grows the canvases as soon as the frame is larger", () => {
    const { result, rerender } = renderHook(({ frame }) => useStageSize(frame), { initialProps: { frame: size(900, 800) } });
    rerender({ frame: size(1200, 800) });
    expect(result.current.width).toBeGreaterThanOrEqual(1200);
  });
});
