import { act, renderHook } from "@testing-library/react";
import type Konva from "konva";
import { describe, expect, it, vi } from "vitest";
import { useCanvasViewport } from "./useCanvasViewport";
import { stageToMap, type Point, type Viewport } from "./model";

/** A stage that stays where it was last drawn: nothing in these tests draws it. */
function fakeStage(position: Point, pointer: Point, dragging: boolean) {
  return {
    getPointerPosition: () => pointer,
    x: () => position.x,
    y: () => position.y,
    position: () => ({ ...position }),
    isDragging: () => dragging,
  } as unknown as Konva.Stage;
}

const start: Viewport = { zoom: 1, pan: { x: 40, y: -30 }, gridVisible: true };
const pointer = { x: 300, y: 200 };

describe("zoom about the pointer", () => {
  it.each([
    // Quick wheel steps arrive before the stage is drawn again: each starts from the last step.
    { name: "six quick steps, the stage not drawn since the first", steps: 6, stagePan: start.pan, dragging: false },
    // A stage being dragged is ahead of the copy, which follows it once a frame.
    { name: "a step while the stage is dragged ahead of the copy", steps: 1, stagePan: { x: 95, y: 10 }, dragging: true },
  ])("$name keeps the map point under the pointer", ({ steps, stagePan, dragging }) => {
    const stageRef = { current: fakeStage(stagePan, pointer, dragging) };
    const reported = vi.fn();
    const { result } = renderHook(() => useCanvasViewport(start, stageRef, reported));
    const under = stageToMap(pointer, stagePan, start.zoom);

    act(() => {
      for (let step = 0; step < steps; step++) result.current.zoomBy(1.05);
    });

    const view = result.current.view;
    expect(view.zoom).toBeCloseTo(1.05 ** steps, 12);
    const now = stageToMap(pointer, view.pan, view.zoom);
    expect(now.x).toBeCloseTo(under.x, 9);
    expect(now.y).toBeCloseTo(under.y, 9);
    expect(reported).toHaveBeenCalledTimes(steps);
    expect(reported).toHaveBeenLastCalledWith(view);
  });
});

describe("following the root's viewport", () => {
  it("keeps the first copy on mount and takes a changed viewport", () => {
    const stageRef = { current: fakeStage(start.pan, pointer, false) };
    let renders = 0;
    const { result, rerender } = renderHook(
      ({ input }) => {
        renders++;
        return useCanvasViewport(input, stageRef, undefined);
      },
      { initialProps: { input: start } },
    );
    const first = result.current.view;
    // An equal but new object from the root is not a change either.
    rerender({ input: { ...start, pan: { ...start.pan } } });
    expect(result.current.view).toBe(first);
    expect(renders).toBe(2);

    const moved: Viewport = { zoom: 2, pan: { x: 5, y: 6 }, gridVisible: false };
    rerender({ input: moved });
    expect(result.current.view).toEqual(moved);
  });
});
