import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useProjectStore } from "../stores/projectStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage } from "../testing/freshPage";
import type { Project } from "../types";
import { createProjectFromDialog, deleteProjectFromDialog, renameProjectFromDialog, switchProject } from "./projectActions";

let fake: FakeCommands;

beforeEach(() => {
  fake = freshPage();
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("project switching and creation", () => {
  it("raises the switching flag for 150 ms, but not for the current project", () => {
    vi.useFakeTimers();
    const a = fake.seedProject();
    const b = fake.seedProject();
    useProjectStore.setState({ projects: [a, b], currentProjectId: a.id });
    switchProject(a.id);
    expect(useProjectStore.getState().isSwitching).toBe(false);
    switchProject(b.id);
    expect(useProjectStore.getState()).toMatchObject({ isSwitching: true, currentProjectId: b.id });
    vi.advanceTimersByTime(150);
    expect(useProjectStore.getState().isSwitching).toBe(false);
  });

  it("stores a hidden grid with a new project at once and shows the saved view", async () => {
    const view = { setSnapToGrid: vi.fn(), setAlignmentGuides: vi.fn(), showViewport: vi.fn(), closeCreateDialog: vi.fn() };
    const project: Project = await createProjectFromDialog(
      { name: " New " },
      { gridDefault: false, snapDefault: true, alignDefault: false },
      view,
    );
    expect(project).toMatchObject({ name: "New", gridVisible: false });
    expect(fake.callsOf("update_project_viewport")).toHaveLength(1);
    expect(view.setSnapToGrid).toHaveBeenCalledWith(true);
    expect(view.setAlignmentGuides).toHaveBeenCalledWith(false);
    expect(view.showViewport).toHaveBeenCalledWith({ zoom: 0.7, pan: { x: 0, y: 0 }, gridVisible: false });
    expect(useProjectStore.getState().currentProjectId).toBe(project.id);
    expect(view.closeCreateDialog).toHaveBeenCalled();
  });

  it("keeps the dialog open, takes no defaults and leaves the list as it was when the creation fails", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const existing = fake.seedProject({ name: "Existing" });
    useProjectStore.setState({ projects: [existing], filteredProjects: [existing], currentProjectId: existing.id, isSwitching: true });
    fake.fail("create_project", "Failed to create project: database is locked");
    const view = { setSnapToGrid: vi.fn(), setAlignmentGuides: vi.fn(), showViewport: vi.fn(), closeCreateDialog: vi.fn() };
    await expect(createProjectFromDialog({ name: "New" }, { gridDefault: false, snapDefault: true, alignDefault: true }, view)).rejects.toBe(
      "Failed to create project: database is locked",
    );
    expect(view.setSnapToGrid).not.toHaveBeenCalled();
    expect(view.setAlignmentGuides).not.toHaveBeenCalled();
    expect(view.closeCreateDialog).not.toHaveBeenCalled();
    expect(fake.callsOf("update_project_viewport")).toHaveLength(0);
    expect(useProjectStore.getState()).toMatchObject({ projects: [existing], currentProjectId: existing.id, isSwitching: false });
  });

  it("keeps a created project current with its grid visible, closes the dialog and alerts when its grid setting is not stored", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    fake.fail("update_project_viewport", "Failed to update project viewport: disk I/O error");
    const view = { setSnapToGrid: vi.fn(), setAlignmentGuides: vi.fn(), showViewport: vi.fn(), closeCreateDialog: vi.fn() };
    const project = await createProjectFromDialog(
      { name: "New" },
      { gridDefault: false, snapDefault: true, alignDefault: false },
      view,
    );
    expect(project).toMatchObject({ name: "New", gridVisible: true });
    expect(useProjectStore.getState().currentProjectId).toBe(project.id);
    expect(useProjectStore.getState().projects.find((p) => p.id === project.id)?.gridVisible).toBe(true);
    expect(view.setSnapToGrid).toHaveBeenCalledWith(true);
    expect(view.setAlignmentGuides).toHaveBeenCalledWith(false);
    expect(view.showViewport).not.toHaveBeenCalled();
    expect(view.closeCreateDialog).toHaveBeenCalledTimes(1);
    expect(alert.mock.calls).toEqual([["The project was created, but its grid setting could not be stored."]]);
  });

  it("sends no viewport and shows no alert when the new project's grid already follows the default", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    const view = { setSnapToGrid: vi.fn(), setAlignmentGuides: vi.fn(), showViewport: vi.fn(), closeCreateDialog: vi.fn() };
    await createProjectFromDialog({ name: "New" }, { gridDefault: true, snapDefault: false, alignDefault: true }, view);
    expect(fake.callsOf("update_project_viewport")).toHaveLength(0);
    expect(alert).not.toHaveBeenCalled();
    expect(view.closeCreateDialog).toHaveBeenCalledTimes(1);
  });
});

describe("renaming and deleting from the dialogs", () => {
  it.each([
    ["rename_project", (id: number, clear: () => void) => renameProjectFromDialog(id, { name: "Renamed" }, clear)],
    ["delete_project", (id: number, clear: () => void) => deleteProjectFromDialog(id, clear)],
  ] as const)("keeps the target and the list as they were when %s fails", async (command, run) => {
    const a = fake.seedProject({ name: "A" });
    const b = fake.seedProject({ name: "B" });
    useProjectStore.setState({ projects: [b, a], filteredProjects: [b, a], currentProjectId: a.id });
    fake.fail(command, "Failed to do it: database is locked");
    const clear = vi.fn();
    await expect(run(a.id, clear)).rejects.toBe("Failed to do it: database is locked");
    expect(clear).not.toHaveBeenCalled();
    expect(useProjectStore.getState()).toMatchObject({ projects: [b, a], currentProjectId: a.id });
  });

  it("clears the target after a rename or a deletion that succeeded", async () => {
    const a = fake.seedProject({ name: "A", description: "old" });
    const b = fake.seedProject({ name: "B" });
    useProjectStore.setState({ projects: [b, a], filteredProjects: [b, a], currentProjectId: a.id });
    const clearRename = vi.fn();
    const renamed = await renameProjectFromDialog(a.id, { name: "Renamed" }, clearRename);
    expect(renamed).toMatchObject({ id: a.id, name: "Renamed", description: null });
    expect(clearRename).toHaveBeenCalledTimes(1);
    const clearDelete = vi.fn();
    await deleteProjectFromDialog(a.id, clearDelete);
    expect(clearDelete).toHaveBeenCalledTimes(1);
    expect(useProjectStore.getState()).toMatchObject({ projects: [b], currentProjectId: b.id });
  });
});
