import { beforeEach, describe, expect, it, vi } from "vitest";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { Project } from "../types";
import { saveNodeNotesTags, saveProjectNotes } from "./inspectorSaves";

let fake: FakeCommands;
let project: Project;

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
});

describe("node notes and tags save", () => {
  it("sends both texts, even empty ones, and puts the stored record in the list", async () => {
    const node = fake.seedNode(project.id, "/docs/a.txt", { notes: "old", tags: "draft" });
    const other = fake.seedNode(project.id, "/docs/b.txt");
    useNodeStore.setState({ nodes: [node, other] });

    await saveNodeNotesTags(node, "", "");
    expect(fake.callsOf("update_node_notes_tags")).toEqual([{ id: node.id, notes: "", tags: "" }]);
    expect(fake.nodes.get(node.id)).toMatchObject({ notes: "", tags: "" });
    expect(useNodeStore.getState().nodes[0]).toMatchObject({ id: node.id, notes: "", tags: "" });
    expect(useNodeStore.getState().nodes[1]).toBe(other);
  });

  it("logs a failure, passes it on and leaves the list as it was", async () => {
    const node = fake.seedNode(project.id, "/docs/a.txt", { notes: "kept" });
    useNodeStore.setState({ nodes: [node] });
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    fake.fail("update_node_notes_tags", "Node not found");

    await expect(saveNodeNotesTags(node, "new", "")).rejects.toBe("Node not found");
    expect(error).toHaveBeenCalledWith("[notes/tags] update failed", "Node not found");
    expect(useNodeStore.getState().nodes).toEqual([node]);
    error.mockRestore();
  });
});

describe("project notes save", () => {
  it("writes the project the notes were typed in even after another became current", async () => {
    const other = fake.seedProject({ name: "Other", notes: "theirs" });
    useProjectStore.setState((state) => ({
      projects: [...state.projects, other],
      filteredProjects: [...state.filteredProjects, other],
      currentProjectId: other.id,
    }));

    await saveProjectNotes(project.id, "mine");
    expect(fake.projects.get(project.id)?.notes).toBe("mine");
    expect(fake.projects.get(other.id)?.notes).toBe("theirs");
    const stored = useProjectStore.getState();
    expect(stored.projects.find((p) => p.id === project.id)?.notes).toBe("mine");
    expect(stored.filteredProjects.find((p) => p.id === project.id)?.notes).toBe("mine");
  });

  it("passes a failure on", async () => {
    fake.fail("update_project_notes", "Project not found");
    await expect(saveProjectNotes(project.id, "x")).rejects.toBe("Project not found");
    expect(useProjectStore.getState().projects[0].notes).toBeNull();
  });
});
