import { describe, expect, it, vi } from "vitest";
import type { Project } from "../types";
import { isDotFile, planDrop } from "./dropFiles";
import { hydrationStep } from "./hydration";
import { isDuplicateRelationship } from "./relationshipCreation";
import { lastKnownFolder, nextSelection } from "./selection";
import { createViewportSaver, type Timers } from "./viewportSaver";

describe("dropped files", () => {
  it("places visible files 26 units apart from the drop point, in the given order", () => {
    const plan = planDrop(["/a/one.pdf", "/a/two.txt", "C:\\b\\three.md"], { x: 10, y: -4 });
    expect(plan.inputs).toEqual([
      { path: "/a/one.pdf", posX: 10, posY: -4 },
      { path: "/a/two.txt", posX: 36, posY: 22 },
      { path: "C:\\b\\three.md", posX: 62, posY: 48 },
    ]);
    expect(plan.refusedDotFiles).toBe(false);
  });

  it("refuses dot files and ignores bare names without placing a gap for them", () => {
    const plan = planDrop(["/a/.DS_Store", "notes.txt", "", "/a/kept.pdf"], { x: 0, y: 0 });
    expect(plan.inputs).toEqual([{ path: "/a/kept.pdf", posX: 0, posY: 0 }]);
    expect(plan.refusedDotFiles).toBe(true);
    expect(planDrop(["/a/.hidden", "C:\\x\\.git"], { x: 0, y: 0 })).toEqual({ inputs: [], refusedDotFiles: true });
  });

  it.each([
    ["/a/.env", true],
    ["C:\\a\\.git", true],
    ["/a/.config/file", false],
    ["/a/folder/", false],
    ["/a/file.txt", false],
  ])("%s is a dot file: %s", (path, dot) => {
    expect(isDotFile(path)).toBe(dot);
  });
});

describe("selection", () => {
  it("replaces the selection, or toggles each id when additive", () => {
    expect([...nextSelection(new Set([1, 2]), [3], false)]).toEqual([3]);
    expect([...nextSelection(new Set([1, 2]), [2, 3], true)].sort()).toEqual([1, 3]);
    expect(nextSelection(new Set([1]), [], false).size).toBe(0);
  });

  it.each([
    ["/Users/me/docs/file.pdf", "/Users/me/docs"],
    ["C:\\Users\\me\\file.pdf", "C:\\Users\\me"],
    ["C:\\Users\\me/sub/file.pdf", "C:\\Users"],
    ["file.pdf", ""],
  ])("the last known folder of %s is %s", (path, folder) => {
    expect(lastKnownFolder(path)).toBe(folder);
  });
});

describe("hydration", () => {
  const project = (fields: Partial<Project> = {}): Project => ({
    id: 1,
    name: "P",
    description: null,
    notes: null,
    createdAt: 1,
    updatedAt: 1,
    zoom: 1.5,
    pan: { x: 10, y: 20 },
    gridVisible: false,
    ...fields,
  });

  it("opens a project when it becomes current, with its stored viewport", () => {
    expect(hydrationStep(undefined, project())).toEqual({
      kind: "open",
      projectId: 1,
      viewport: { zoom: 1.5, pan: { x: 10, y: 20 }, gridVisible: false },
    });
    expect(hydrationStep(1, project({ id: 2 }))).toMatchObject({ kind: "open", projectId: 2 });
  });

  it("does nothing when only the current project's record changed, as after a viewport save", () => {
    expect(hydrationStep(1, project({ zoom: 2, pan: { x: -5, y: 0 }, gridVisible: true }))).toEqual({ kind: "none" });
  });

  it("closes when no project is current, at first and after the last project went", () => {
    expect(hydrationStep(undefined, null)).toEqual({ kind: "close" });
    expect(hydrationStep(3, null)).toEqual({ kind: "close" });
    expect(hydrationStep(null, null)).toEqual({ kind: "none" });
  });

  it("fills what a record lacks with the defaults", () => {
    const partial = { ...project(), zoom: undefined, pan: undefined, gridVisible: undefined } as unknown as Project;
    expect(hydrationStep(undefined, partial)).toMatchObject({ viewport: { zoom: 0.7, pan: { x: 0, y: 0 }, gridVisible: true } });
  });
});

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

describe("relationship duplicates", () => {
  const oneWay = { sourceId: 1, targetId: 2, bidirectional: false };
  const twoWay = { sourceId: 2, targetId: 1, bidirectional: true };

  it.each([
    [[oneWay], 1, 2, false, true],
    [[oneWay], 2, 1, false, false],
    [[oneWay], 1, 2, true, false],
    [[twoWay], 1, 2, true, true],
    [[twoWay], 1, 2, false, false],
    [[], 1, 2, true, false],
  ])("with %o, %d→%d two-way %s is a duplicate: %s", (existing, source, target, bidirectional, duplicate) => {
    expect(isDuplicateRelationship(existing, source, target, bidirectional)).toBe(duplicate);
  });
});
