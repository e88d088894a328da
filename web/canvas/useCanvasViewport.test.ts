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
