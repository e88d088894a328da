import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { settle } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Project } from "../types";
import { createRelationshipOnMap } from "./relationshipActions";

let fake: FakeCommands;
let project: Project;
let a: FileNode;
let b: FileNode;
const relationships = () => useRelationshipStore.getState().relationships;

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  a = fake.seedNode(project.id, "/d/a", { posX: 0, posY: 0 });
  b = fake.seedNode(project.id, "/d/b", { posX: 400, posY: 0 });
  useNodeStore.setState({ nodes: [a, b] });
  for (const level of ["error", "info", "debug"] as const) vi.spyOn(console, level).mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("relationships drawn on the map", () => {
  it("creates an unlabelled one with the anchor offsets towards the midpoint, undoably", async () => {
    await createRelationshipOnMap(project.id, a.id, b.id, false);
    expect(fake.callsOf("create_relationship")[0]).toEqual({
      projectId: project.id,
      sourceId: a.id,
      targetId: b.id,
      type: "",
      bidirectional: false,
      controlX: 0,
      controlY: 0,
      startDx: 100,
      startDy: 0,
      endDx: -100,
      endDy: expect.closeTo(0),
    });
    expect(useHistoryStore.getState().lastAction).toBe("Relationship created");
    await useHistoryStore.getState().undo();
    expect(relationships()).toEqual([]);
  });

  it("skips duplicates by the one-way and two-way rules", async () => {
    await createRelationshipOnMap(project.id, a.id, b.id, false);
    await createRelationshipOnMap(project.id, a.id, b.id, false);
    await createRelationshipOnMap(project.id, b.id, a.id, false);
    await createRelationshipOnMap(project.id, a.id, b.id, true);
    await createRelationshipOnMap(project.id, b.id, a.id, true);
    expect(relationships().map((r) => [r.sourceId, r.targetId, r.bidirectional])).toEqual([
      [a.id, b.id, false],
      [b.id, a.id, false],
      [a.id, b.id, true],
    ]);
  });

  it("does nothing without a project, and only logs a failure", async () => {
    await createRelationshipOnMap(null, a.id, b.id, false);
    expect(fake.callsOf("create_relationship")).toEqual([]);
    fake.fail("create_relationship", "Failed to insert relationship: FOREIGN KEY constraint failed");
    await createRelationshipOnMap(project.id, a.id, b.id, false);
    expect(console.error).toHaveBeenCalledWith("[app] failed to create relationship:", expect.anything());
    expect(useHistoryStore.getState().canUndo).toBe(false);
  });

  it("records nothing in the next project when the answer comes after a switch", async () => {
    const held = fake.hold("create_relationship");
    const creating = createRelationshipOnMap(project.id, a.id, b.id, true);
    await settle();
    const other = fake.seedProject();
    useProjectStore.setState({ projects: [project, other], currentProjectId: other.id });
    await held.done();
    await creating;
    expect(useHistoryStore.getState().canUndo).toBe(false);
    expect(relationships()).toEqual([]);
  });
});
