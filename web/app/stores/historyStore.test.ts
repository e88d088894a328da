import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { UndoEntry } from "../history/entries";
import { resetStores } from "../testing/resetStores";
import { useHistoryStore } from "./historyStore";

/** An entry that counts its runs and can be told to fail or to wait for a signal. */
function entry(description: string) {
  let gate: (() => void) | null = null;
  const made = {
    description,
    undos: 0,
    redos: 0,
    failNext: false,
    hold: false,
    release() {
      gate?.();
      gate = null;
    },
    async run(kind: "undos" | "redos") {
      made[kind]++;
      if (made.hold) await new Promise<void>((resolve) => (gate = resolve));
      if (made.failNext) {
        made.failNext = false;
        throw new Error(`${description} failed`);
      }
    },
    undo: () => made.run("undos"),
    redo: () => made.run("redos"),
  };
  return made satisfies UndoEntry;
}

const history = () => useHistoryStore.getState();
const descriptions = (list: UndoEntry[]) => list.map((e) => e.description);

beforeEach(() => {
  resetStores();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("undo history", () => {
  it("keeps the newest 50 entries when a 51st is pushed", () => {
    for (let i = 1; i <= 51; i++) history().push(entry(`e${i}`));
    expect(history().past).toHaveLength(50);
    expect(history().past[0].description).toBe("e2");
    expect(history().lastAction).toBe("e51");
  });

  it("moves entries between the lists with their flags and last action", async () => {
    const [a, b] = [entry("Nodes added"), entry("Nodes moved")];
    history().push(a);
    history().push(b);
    await history().undo();
    expect(history()).toMatchObject({ canUndo: true, canRedo: true, lastAction: "Undone: Nodes moved" });
    await history().undo();
    expect(history()).toMatchObject({ canUndo: false, canRedo: true, lastAction: "Undone: Nodes added" });
    expect(descriptions(history().future)).toEqual(["Nodes added", "Nodes moved"]);
    await history().redo();
    expect(history()).toMatchObject({ canUndo: true, canRedo: true, lastAction: "Redone: Nodes added" });
    expect(descriptions(history().past)).toEqual(["Nodes added"]);

    history().push(entry("Node renamed"));
    expect(history()).toMatchObject({ future: [], canRedo: false, lastAction: "Node renamed" });
    expect([a.undos, a.redos, b.undos, b.redos]).toEqual([1, 1, 1, 0]);
  });

  it("does nothing with nothing to undo or redo", async () => {
    history().push(entry("Nodes added"));
    await history().redo();
    expect(history().lastAction).toBe("Nodes added");
    await history().undo();
    await history().undo();
    expect(history().lastAction).toBe("Undone: Nodes added");
  });

  it("leaves everything as it was when an entry fails, and tries the same entry again next time", async () => {
    const failing = entry("Node renamed");
    history().push(entry("Nodes added"));
    history().push(failing);
    failing.failNext = true;
    const before = { ...history() };
    await history().undo();
    const after = history();
    expect([after.past, after.future, after.canUndo, after.canRedo, after.lastAction]).toEqual([
      before.past,
      before.future,
      before.canUndo,
      before.canRedo,
      before.lastAction,
    ]);
    expect(console.error).toHaveBeenCalledWith("Undo failed:", expect.any(Error));
    await history().undo();
    expect(failing.undos).toBe(2);
    expect(history().lastAction).toBe("Undone: Node renamed");

    failing.failNext = true;
    await history().redo();
    expect(console.error).toHaveBeenCalledWith("Redo failed:", expect.any(Error));
    expect(history().future[0]).toBe(failing);
  });

  it("undoes exactly two entries on a quick double undo, one after the other", async () => {
    const [a, b, c] = [entry("a"), entry("b"), entry("c")];
    [a, b, c].forEach((e) => history().push(e));
    c.hold = true;
    const first = history().undo();
    const second = history().undo();
    await vi.waitFor(() => expect(c.undos).toBe(1));
    expect(b.undos).toBe(0);
    c.release();
    await Promise.all([first, second]);
    expect([a.undos, b.undos, c.undos]).toEqual([0, 1, 1]);
    expect(descriptions(history().past)).toEqual(["a"]);
    expect(descriptions(history().future)).toEqual(["b", "c"]);
  });

  it("keeps an entry pushed while an undo runs", async () => {
    const [a, b] = [entry("a"), entry("b")];
    history().push(a);
    a.hold = true;
    const undoing = history().undo();
    await vi.waitFor(() => expect(a.undos).toBe(1));
    history().push(b);
    a.release();
    await undoing;
    expect(descriptions(history().past)).toEqual(["b"]);
    expect(history()).toMatchObject({ future: [], canUndo: true, canRedo: false, lastAction: "b" });
  });

  it("puts a redone entry below one pushed while the redo ran, and forgets a run cut off by a clear", async () => {
    const [a, b] = [entry("a"), entry("b")];
    history().push(a);
    await history().undo();
    a.hold = true;
    const redoing = history().redo();
    await vi.waitFor(() => expect(a.redos).toBe(1));
    history().push(b);
    a.release();
    await redoing;
    expect(descriptions(history().past)).toEqual(["a", "b"]);

    b.hold = true;
    const undoing = history().undo();
    await vi.waitFor(() => expect(b.undos).toBe(1));
    history().clear();
    b.release();
    await undoing;
    expect(history()).toMatchObject({ past: [], future: [], canUndo: false, canRedo: false, lastAction: null });
  });

  it("drops the entries about a deleted relationship from both lists, even the one still running", async () => {
    const about = (description: string, relationshipId: number) =>
      Object.assign(entry(description), { forgetRelationship: (id: number) => id !== relationshipId });
    const [created, other, running] = [about("Relationship created", 7), entry("Nodes moved"), about("Relationship deleted", 7)];
    [created, other, running].forEach((e) => history().push(e));
    await history().undo();
    await history().undo();
    await history().redo();
    expect(descriptions(history().past)).toEqual(["Relationship created", "Nodes moved"]);
    expect(descriptions(history().future)).toEqual(["Relationship deleted"]);

    running.hold = true;
    const redoing = history().redo();
    await vi.waitFor(() => expect(running.redos).toBe(1));
    history().forgetRelationship(7);
    running.release();
    await redoing;
    expect(history()).toMatchObject({ past: [other], future: [], canUndo: true, canRedo: false });
    history().forgetRelationship(8);
    expect(history().past).toEqual([other]);
  });

  it("keeps a running entry about a deleted relationship out even after a push emptied the redo list", async () => {
    const running = Object.assign(entry("Relationship created"), { forgetRelationship: (id: number) => id !== 3 });
    const later = entry("Nodes added");
    history().push(running);
    await history().undo();
    running.hold = true;
    const redoing = history().redo();
    await vi.waitFor(() => expect(running.redos).toBe(1));
    history().push(later);
    history().forgetRelationship(3);
    running.release();
    await redoing;
    expect(history().past).toEqual([later]);
  });
});
