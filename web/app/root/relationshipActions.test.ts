import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { settle } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import { DeleteRelationshipCommand } from "../history/entries";
import type { FileNode, Project } from "../types";
import { removeNodes } from "./nodeActions";
import { createRelationshipOnMap, deleteRelationshipFromMenu } from "./relationshipActions";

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

describe("deleting a relationship from its menu", () => {
  const history = () => useHistoryStore.getState();
  const descriptions = () => ({
    past: history().past.map((e) => e.description),
    future: history().future.map((e) => e.description),
  });

  /** A relationship A -> B made on the map, so that its creation is on the history. */
  async function drawn() {
    await createRelationshipOnMap(project.id, a.id, b.id, false);
    return relationships()[0].id;
  }

  /** Undoes everything, redoes everything and undoes everything again. */
  async function walkTheHistory(seen: string[]) {
    for (const step of ["undo", "redo", "undo"] as const) {
      const more = () => (step === "undo" ? history().canUndo : history().canRedo);
      while (more()) {
        await history()[step]();
        seen.push(history().lastAction ?? "");
        expect(fake.relationships.size).toBe(0);
      }
    }
  }

  // Each case leaves one relationship on the map, known to some entries by an id it had before.
  const cases: Array<{ name: string; setUp(): Promise<number>; after: { past: string[]; future: string[] } }> = [
    {
      name: "right after it was drawn",
      setUp: drawn,
      after: { past: [], future: [] },
    },
    {
      name: "after an undone removal of its node brought it back",
      async setUp() {
        await drawn();
        await removeNodes(project.id, [a.id]);
        await history().undo();
        return relationships()[0].id;
      },
      after: { past: [], future: ["Nodes deleted"] },
    },
    {
      name: "after an undone deletion brought it back",
      async setUp() {
        const id = await drawn();
        const saved = relationships()[0];
        await useRelationshipStore.getState().deleteRelationship(id);
        history().push(new DeleteRelationshipCommand(project.id, saved));
        await history().undo();
        return relationships()[0].id;
      },
      after: { past: [], future: [] },
    },
  ];

  it.each(cases)("leaves no entry that names it, $name", async ({ setUp, after }) => {
    const id = await setUp();
    expect(relationships().map((r) => r.id)).toEqual([id]);
    const createdBefore = fake.callsOf("create_relationship").length;

    await deleteRelationshipFromMenu(id);
    await settle();
    expect(relationships()).toEqual([]);
    expect(fake.relationships.size).toBe(0);
    expect(descriptions()).toEqual(after);
    expect(history().canUndo).toBe(after.past.length > 0);
    expect(history().canRedo).toBe(after.future.length > 0);

    const seen: string[] = [];
    await walkTheHistory(seen);
    expect(seen.filter((text) => text.includes("Relationship"))).toEqual([]);
    expect(fake.callsOf("create_relationship").length).toBe(createdBefore);
  });

  it("keeps the removal of its node undoable, without the relationship", async () => {
    await drawn();
    await removeNodes(project.id, [a.id]);
    await history().undo();
    await deleteRelationshipFromMenu(relationships()[0].id);
    await history().redo();
    expect(useNodeStore.getState().nodes.map((n) => n.filePath)).toEqual(["/d/b"]);
    await history().undo();
    expect(useNodeStore.getState().nodes.map((n) => n.filePath).sort()).toEqual(["/d/a", "/d/b"]);
    expect(history().lastAction).toBe("Undone: Nodes deleted");
    expect(fake.relationships.size).toBe(0);
  });

  it("leaves the entries of other relationships alone", async () => {
    await createRelationshipOnMap(project.id, a.id, b.id, false);
    await createRelationshipOnMap(project.id, b.id, a.id, false);
    const [ab, ba] = relationships();
    await deleteRelationshipFromMenu(ab.id);
    expect(descriptions()).toEqual({ past: ["Relationship created"], future: [] });
    await history().undo();
    expect(history().lastAction).toBe("Undone: Relationship created");
    expect(fake.relationships.has(ba.id)).toBe(false);
    await history().redo();
    expect(relationships().map((r) => [r.sourceId, r.targetId])).toEqual([[b.id, a.id]]);
  });
});
