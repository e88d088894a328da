import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useProjectStore } from "../stores/projectStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage } from "../testing/freshPage";
import type { Project } from "../types";
import { createProjectFromDialog, switchProject } from "./projectActions";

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

  it("closes the dialog and takes no defaults when the creation fails", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const view = { setSnapToGrid: vi.fn(), setAlignmentGuides: vi.fn(), showViewport: vi.fn(), closeCreateDialog: vi.fn() };
    await expect(createProjectFromDialog({ name: "  " }, { gridDefault: true, snapDefault: true, alignDefault: true }, view)).rejects.toBe(
      "Project name is required",
    );
    expect(view.setSnapToGrid).not.toHaveBeenCalled();
    expect(view.closeCreateDialog).toHaveBeenCalled();
  });
});
