import { describe, expect, it, vi } from "vitest";
import { createGeometryThrottle, type FrameScheduler } from "./geometryThrottle";
import { isKeyForCanvas } from "./keyTargets";
import { labelPickerPosition } from "./overlayPlacement";
import {
  DEFAULT_RELATIONSHIP_LABELS,
  RECENT_LABELS_KEY,
  parseRecentLabels,
  pickerLabels,
  readRecentLabels,
  withRecentLabel,
  writeRecentLabels,
} from "./relationshipLabels";
import { createRenameSession } from "./renameSession";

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

describe("rename field", () => {
  it("renames once: the blur after Enter sends nothing", () => {
    const session = createRenameSession();
    expect(session.commit("  New name ")).toBe("New name");
    expect(session.commit("New name")).toBeNull();
    expect(session.done).toBe(true);
  });

  it.each([["   "], [""]])("renames nothing for %j", (text) => {
    expect(createRenameSession().commit(text)).toBeNull();
  });

  it("renames nothing after Escape, not even on the following blur", () => {
    const session = createRenameSession();
    session.cancel();
    expect(session.commit("Other")).toBeNull();
  });
});

describe("label picker", () => {
  it("lists built-in labels first, then recent ones once each, at most ten", () => {
    const labels = pickerLabels(["Supersedes", "", "Cites", "Quotes", "Annex of", "Reply", "Extra"]);
    expect(labels).toEqual([...DEFAULT_RELATIONSHIP_LABELS, "Cites", "Quotes", "Annex of", "Reply"]);
  });

  it("puts a used label first once and ignores blank ones", () => {
    expect(withRecentLabel(["A", "Supersedes", "B"], " Supersedes ")).toEqual(["Supersedes", "A", "B"]);
    expect(withRecentLabel(["A"], "   ")).toBeNull();
    expect(withRecentLabel(Array.from({ length: 10 }, (_, i) => `L${i}`), "New")).toHaveLength(10);
  });

  it("reads only the strings of a stored array and nothing from unreadable storage", () => {
    expect(parseRecentLabels('["a", 3, "b", null]')).toEqual(["a", "b"]);
    expect(parseRecentLabels('{"a":1}')).toEqual([]);
    expect(parseRecentLabels("not json")).toEqual([]);
    expect(readRecentLabels({ getItem: () => { throw new Error("denied"); } })).toEqual([]);
  });

  it("stores the list under its key and survives a failing write", () => {
    window.localStorage.clear();
    writeRecentLabels(window.localStorage, ["Supersedes", "Draft of"]);
    expect(window.localStorage.getItem(RECENT_LABELS_KEY)).toBe('["Supersedes","Draft of"]');
    expect(readRecentLabels(window.localStorage)).toEqual(["Supersedes", "Draft of"]);
    expect(() => writeRecentLabels({ setItem: () => { throw new Error("full"); } }, ["x"])).not.toThrow();
  });

  it("opens inside the canvas", () => {
    expect(labelPickerPosition({ x: 900, y: 700 }, { width: 1000, height: 800 })).toEqual({ x: 780, y: 600 });
    expect(labelPickerPosition({ x: 50, y: 40 }, { width: 100, height: 100 })).toEqual({ x: 8, y: 8 });
    expect(labelPickerPosition({ x: 200, y: 200 }, null)).toEqual({ x: 80, y: 100 });
  });
});

describe("canvas keys", () => {
  it("belong to the map only when no field, button or open dialog has them", () => {
    document.body.innerHTML = `
      <input id="field" /><textarea id="area"></textarea><div id="editable" contenteditable="true"></div>
      <button id="button"><span id="inner">x</span></button>
      <div role="dialog"><div id="inDialog" tabindex="0"></div></div>
      <div id="plain" tabindex="0"></div>`;
    const byId = (id: string) => document.getElementById(id);
    for (const id of ["field", "area", "button", "inner", "inDialog"]) expect(isKeyForCanvas(byId(id))).toBe(false);
    expect(isKeyForCanvas(byId("plain"))).toBe(true);
    expect(isKeyForCanvas(document.body)).toBe(true);
    expect(isKeyForCanvas(window)).toBe(true);
  });
});
