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

  function heldSaves() {
    const held = new Set<() => Promise<void>>();
    const register = (flush: () => Promise<void>) => {
      held.add(flush);
      return () => void held.delete(flush);
    };
    return { register, flushAll: () => Promise.all([...held].map((flush) => flush())), count: () => held.size };
  }

  it("is written by a flush at once, holds the flush until its answer, and is held only while pending", async () => {
    const clock = manualTimers();
    const saves = heldSaves();
    let answer!: () => void;
    const save = vi.fn(() => new Promise<void>((resolve) => (answer = resolve)));
    const saver = createViewportSaver(save, clock.timers, 1000, saves.register);
    expect(saves.count()).toBe(0);
    saver.schedule(1, view(1));
    saver.schedule(1, view(2));
    expect(saves.count()).toBe(1);

    let flushed = false;
    const flushing = saves.flushAll().then(() => (flushed = true));
    expect(save.mock.calls).toEqual([[1, view(2)]]);
    expect(clock.pending()).toBe(0);
    await Promise.resolve();
    expect(flushed).toBe(false);

    answer();
    await flushing;
    expect(saves.count()).toBe(0);
    // The disarmed timer can no longer send the same value a second time.
    clock.fire();
    expect(save).toHaveBeenCalledTimes(1);
  });

  it("stays held while a save sent by its timer waits, and a cancelled one is released unsent", async () => {
    const clock = manualTimers();
    const saves = heldSaves();
    let answer!: () => void;
    const save = vi.fn(() => new Promise<void>((resolve) => (answer = resolve)));
    const saver = createViewportSaver(save, clock.timers, 1000, saves.register);
    saver.schedule(1, view(1));
    clock.fire();
    expect(saves.count()).toBe(1);
    answer();
    await saves.flushAll();
    expect(saves.count()).toBe(0);
    expect(save).toHaveBeenCalledTimes(1);

    saver.schedule(2, view(3));
    saver.cancel();
    expect(saves.count()).toBe(0);
    expect(save).toHaveBeenCalledTimes(1);
  });
});
