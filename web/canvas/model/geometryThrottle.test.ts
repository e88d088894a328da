import { describe, expect, it, vi } from "vitest";
import { createGeometryThrottle, type FrameScheduler } from "./geometryThrottle";

function manualFrames() {
  let callbacks: Array<() => void> = [];
  const frames: FrameScheduler = {
    request: (callback) => callbacks.push(callback),
    cancel: () => {
      callbacks = [];
    },
  };
  return {
    frames,
    run() {
      const due = callbacks;
      callbacks = [];
      due.forEach((callback) => callback());
    },
    get waiting() {
      return callbacks.length;
    },
  };
}

function deferredSender() {
  const sent: Array<{ id: number; changes: object; resolve: () => void }> = [];
  const send = (id: number, changes: object) =>
    new Promise<void>((resolve) => {
      sent.push({ id, changes, resolve });
    });
  return { sent, send };
}

const flush = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

describe("geometry throttle", () => {
  it("sends at most one update per frame, the newest value of that frame", () => {
    const clock = manualFrames();
    const { sent, send } = deferredSender();
    const throttle = createGeometryThrottle(send, clock.frames);
    throttle.push(1, { controlX: 1, controlY: 1 });
    throttle.push(1, { controlX: 2, controlY: 2 });
    expect(sent).toHaveLength(0);
    clock.run();
    expect(sent.map((s) => s.changes)).toEqual([{ controlX: 2, controlY: 2 }]);
  });

  it("keeps one update in flight per relationship and then sends only the newest", async () => {
    const clock = manualFrames();
    const { sent, send } = deferredSender();
    const throttle = createGeometryThrottle(send, clock.frames);
    throttle.push(1, { controlX: 1 });
    clock.run();
    throttle.push(1, { controlX: 2 });
    throttle.push(2, { controlX: 20 });
    clock.run();
    throttle.push(1, { controlX: 3 });
    clock.run();
    // Relationship 1 waits for its first answer; relationship 2 goes on its own.
    expect(sent.map((s) => [s.id, s.changes])).toEqual([
      [1, { controlX: 1 }],
      [2, { controlX: 20 }],
    ]);
    sent[0].resolve();
    await flush();
    clock.run();
    expect(sent.map((s) => [s.id, s.changes]).slice(2)).toEqual([[1, { controlX: 3 }]]);
  });

  it("sends the final value at the drag end right after the answer in flight, even one that failed", async () => {
    const clock = manualFrames();
    const calls: object[] = [];
    let fail: (() => void) | null = null;
    const send = (_id: number, changes: object) => {
      calls.push(changes);
      return calls.length === 1 ? new Promise<void>((_, reject) => (fail = () => reject("Relationship not found"))) : Promise.resolve();
    };
    const idle = vi.fn();
    const throttle = createGeometryThrottle(send, clock.frames, idle);
    throttle.push(7, { controlX: 1 });
    clock.run();
    throttle.push(7, { controlX: 5 });
    throttle.finish(7, { controlX: 9, controlY: 4 });
    expect(calls).toHaveLength(1);
    expect(throttle.hasPending(7)).toBe(true);
    fail!();
    await flush();
    expect(calls).toEqual([{ controlX: 1 }, { controlX: 9, controlY: 4 }]);
    await flush();
    expect(idle).toHaveBeenCalledWith(7);
    clock.run();
    await flush();
    expect(calls).toHaveLength(2);
  });

  it("sends at once at the drag end when nothing is in flight, and nothing twice", () => {
    const clock = manualFrames();
    const { sent, send } = deferredSender();
    const throttle = createGeometryThrottle(send, clock.frames);
    throttle.push(3, { controlX: 1 });
    throttle.finish(3);
    expect(sent.map((s) => s.changes)).toEqual([{ controlX: 1 }]);
    clock.run();
    expect(sent).toHaveLength(1);
  });
});
