import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage } from "../testing/freshPage";
import type { Project } from "../types";
import { pickCurrentProjectId, useProjectStore } from "./projectStore";

const listed = (...ids: number[]) => ids.map((id) => ({ id }) as Project);
const store = () => useProjectStore.getState();
let fake: FakeCommands;

beforeEach(() => {
  fake = freshPage();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("pickCurrentProjectId", () => {
  it.each([
    ["the preferred id when listed", 1, listed(1, 2, 3), 3, 3],
    ["the current id when the preferred one is not listed", 2, listed(1, 2), 9, 2],
    ["the first project when neither is listed", 7, listed(4, 5), 9, 4],
    ["the first project without a current id", null, listed(4, 5), undefined, 4],
    ["none for an empty list", 2, listed(), 2, null],
  ])("picks %s", (_, current, projects, preferred, expected) => {
    expect(pickCurrentProjectId(current, projects, preferred)).toBe(expected);
  });
});

describe("filterProjects", () => {
  beforeEach(() => {
    const projects = [
      fake.seedProject({ name: "Alpha", description: "Merger review" }),
      fake.seedProject({ name: "Beta", notes: "see merger file" }),
      fake.seedProject({ name: "Gamma" }),
    ];
    useProjectStore.setState({ projects, filteredProjects: projects });
  });
  const names = () => store().filteredProjects.map((p) => p.name);

  it.each([
    ["MERGER", ["Alpha", "Beta"]],
    ["gam", ["Gamma"]],
    ["   ", ["Alpha", "Beta", "Gamma"]],
    ["", ["Alpha", "Beta", "Gamma"]],
    [" merger", ["Beta"]],
  ])("with %j shows %j", (text, expected) => {
    store().filterProjects(text);
    expect(names()).toEqual(expected);
  });

  it("shows every project again without a text", () => {
    store().filterProjects("beta");
    store().filterProjects(null);
    expect(names()).toEqual(["Alpha", "Beta", "Gamma"]);
  });
});

describe("project actions", () => {
  it("loads the list newest first and opens the first project, keeping the current one on reload", async () => {
    const older = fake.seedProject({ name: "Older" });
    const newer = fake.seedProject({ name: "Newer" });
    await store().loadProjects();
    expect(store().projects.map((p) => p.id)).toEqual([newer.id, older.id]);
    expect(store().currentProjectId).toBe(newer.id);
    store().setCurrentProject(older.id);
    await store().loadProjects(12345);
    expect(store().currentProjectId).toBe(older.id);
    expect(store().isLoading).toBe(false);
  });

  it("keeps the lists and ends loading when the list fails", async () => {
    fake.fail("list_projects", "Failed to open database: unable to open");
    await expect(store().loadProjects()).rejects.toBe("Failed to open database: unable to open");
    expect(store().isLoading).toBe(false);
    expect(console.error).toHaveBeenCalledWith("loadProjects failed", "Failed to open database: unable to open");
  });

  it("opens a created project at once and keeps it open through the background refresh", async () => {
    fake.seedProject({ name: "Existing" });
    await store().loadProjects();
    const created = await store().createProject({ name: "  Fresh  ", description: " d " });
    expect(created.name).toBe("Fresh");
    expect(store().projects[0].id).toBe(created.id);
    expect(store().currentProjectId).toBe(created.id);
    await vi.waitFor(() => expect(fake.callsOf("list_projects")).toHaveLength(2));
    await vi.waitFor(() => expect(store().isLoading).toBe(false));
    expect(store().currentProjectId).toBe(created.id);
    expect(fake.callsOf("create_project")[0]).toEqual({ payload: { name: "  Fresh  ", description: " d " } });
  });

  it("changes nothing when creation fails", async () => {
    await expect(store().createProject({ name: "   " })).rejects.toBe("Project name is required");
    expect(store().projects).toEqual([]);
    expect(console.error).toHaveBeenCalledWith("[projects] create failed", "Project name is required");
  });

  it("opens the first remaining project after deleting the open one, and keeps it after deleting another", async () => {
    const [a, b, c] = [fake.seedProject(), fake.seedProject(), fake.seedProject()];
    await store().loadProjects(b.id);
    await store().deleteProject(b.id);
    expect(store().currentProjectId).toBe(c.id);
    await store().deleteProject(a.id);
    expect(store().currentProjectId).toBe(c.id);
    expect(store().projects.map((p) => p.id)).toEqual([c.id]);
  });

  it("replaces the record with the answers of viewport and notes saves", async () => {
    const project = fake.seedProject({ name: "P" });
    await store().loadProjects();
    await store().updateViewport(project.id, { zoom: 1.5, pan: { x: 10, y: -4 }, gridVisible: false });
    expect(fake.callsOf("update_project_viewport")[0]).toEqual({
      payload: { id: project.id, zoom: 1.5, panX: 10, panY: -4, gridVisible: false },
    });
    expect(store().projects[0]).toMatchObject({ zoom: 1.5, pan: { x: 10, y: -4 }, gridVisible: false });
    expect(store().filteredProjects[0].zoom).toBe(0.7);
    await store().updateProjectNotes(project.id, "n");
    expect(store().filteredProjects[0]).toMatchObject({ notes: "n", zoom: 1.5 });
  });
});
