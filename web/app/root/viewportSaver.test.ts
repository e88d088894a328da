import { describe, expect, it, vi } from "vitest";
import { createViewportSaver, type Timers } from "./viewportSaver";

describe("viewport save", () => {
  function manualTimers() {
    const due = new Map<number, () => void>();
    let next = 0;
    const timers: Timers = {
      set: (callback) => {
        due.set(++next, callback);
        return next;
      },
      clear: (handle) => due.delete(handle as number),
    };
    return { timers, fire: () => [...due.entries()].forEach(([key, run]) => (due.delete(key), run())), pending: () => due.size };
  }

  const view = (zoom: number) => ({ zoom, pan: { x: 0, y: 0 }, gridVisible: true });

  it("stores only the last of a burst of changes, for the project it was made in", () => {
    const clock = manualTimers();
    const save = vi.fn(() => Promise.resolve());
    const saver = createViewportSaver(save, clock.timers);
    saver.schedule(1, view(1));
    saver.schedule(1, view(2));
    saver.schedule(2, view(3));
    expect(clock.pending()).toBe(1);
    clock.fire();
    expect(save.mock.calls).toEqual([[2, view(3)]]);
  });

  it("logs a failed save and goes on", async () => {
    const clock = manualTimers();
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const saver = createViewportSaver(() => Promise.reject("Project not found"), clock.timers);
    saver.schedule(1, view(1));
    clock.fire();
    await Promise.resolve();
    await Promise.resolve();
    expect(error).toHaveBeenCalledWith("[viewport] persist failed", "Project not found");
    error.mockRestore();
  });
});
