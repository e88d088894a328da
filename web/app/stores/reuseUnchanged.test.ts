import { describe, expect, it } from "vitest";
import { reuseUnchanged } from "./reuseUnchanged";

const record = (id: number, name: string, x = 0) => ({ id, name, pan: { x, y: 0 }, notes: null as string | null });

describe("reuseUnchanged", () => {
  it("answers the previous list itself when every record and the order are the same", () => {
    const previous = [record(1, "a"), record(2, "b")];
    expect(reuseUnchanged(previous, [record(1, "a"), record(2, "b")])).toBe(previous);
  });

  it.each([
    { name: "a renamed record", next: [record(1, "a"), record(2, "B")], kept: [true, false] },
    { name: "a nested value changed", next: [record(1, "a", 5), record(2, "b")], kept: [false, true] },
    { name: "a new order", next: [record(2, "b"), record(1, "a")], kept: [true, true] },
    { name: "a record added", next: [record(3, "c"), record(1, "a"), record(2, "b")], kept: [false, true, true] },
    { name: "a record removed", next: [record(2, "b")], kept: [true] },
  ])("keeps the unchanged records of $name and takes the new list's values and order", ({ next, kept }) => {
    const previous = [record(1, "a"), record(2, "b")];
    const merged = reuseUnchanged(previous, next);
    expect(merged).not.toBe(previous);
    expect(merged).toEqual(next);
    expect(merged.map((r) => previous.includes(r))).toEqual(kept);
  });

  it("tells a null from a missing or different value", () => {
    const previous = [record(1, "a")];
    const withNotes = { ...record(1, "a"), notes: "n" };
    expect(reuseUnchanged(previous, [withNotes])[0]).toBe(withNotes);
    const { notes: _notes, ...withoutNotes } = record(1, "a");
    expect(reuseUnchanged(previous, [withoutNotes as ReturnType<typeof record>])[0]).not.toBe(previous[0]);
  });
});
