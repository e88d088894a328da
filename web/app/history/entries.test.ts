import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Project, Relationship } from "../types";
import {
  AddNodesCommand,
  CreateRelationshipCommand,
  DeleteNodesCommand,
  DeleteRelationshipCommand,
  MoveNodesCommand,
  RenameNodeCommand,
} from "./entries";

let fake: FakeCommands;
let project: Project;
const history = () => useHistoryStore.getState();
const nodes = () => useNodeStore.getState().nodes;
const relationships = () => useRelationshipStore.getState().relationships;
const node = (path: string) => nodes().find((n) => n.filePath === path)!;
const pathsInDatabase = () => [...fake.nodes.values()].map((n) => n.filePath).sort();

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

/** A project with nodes A and B connected, and B connected to C. */
function threeNodes() {
  const a = fake.seedNode(project.id, "/docs/a.pdf", { displayName: "Alpha", posX: 10, posY: 20, notes: "n", tags: "t" });
  const b = fake.seedNode(project.id, "/docs/b.pdf", { displayName: "", posX: 30, posY: 40 });
  const c = fake.seedNode(project.id, "/docs/c.pdf");
  const ab = fake.seedRelationship(project.id, a.id, b.id, { type: "Draft of", bidirectional: true, controlX: 5 });
  const bc = fake.seedRelationship(project.id, b.id, c.id, { type: "Evidence for", endDy: 3 });
  useNodeStore.setState({ nodes: [a, b, c] });
  useRelationshipStore.setState({ relationships: [ab, bc] });
  return { a, b, c, ab, bc };
}

/** What the root does on a confirmed removal. */
async function removeNodes(removed: FileNode[]) {
  const ids = new Set(removed.map((n) => n.id));
  const touching = relationships().filter((r) => ids.has(r.sourceId) || ids.has(r.targetId));
  await useNodeStore.getState().deleteNodes([...ids]);
  const entry = new DeleteNodesCommand(project.id, removed, touching);
  history().push(entry);
  return entry;
}

function ends(r: Relationship) {
  return [r.sourceId, r.targetId, r.type];
}

describe("undoing a removal of nodes", () => {
  it("brings back both nodes and both relationships, the one to the kept node with its unchanged id", async () => {
    const { a, b, c } = threeNodes();
    await removeNodes([a, b]);
    expect(relationships()).toEqual([]);

    await history().undo();
    const [a2, b2] = [node("/docs/a.pdf"), node("/docs/b.pdf")];
    expect([a2.id, b2.id]).not.toContain(a.id);
    expect([a2.id, b2.id]).not.toContain(b.id);
    expect(a2).toMatchObject({ displayName: "Alpha", posX: 10, posY: 20, notes: null, tags: null });
    expect(b2).toMatchObject({ displayName: "b.pdf", posX: 30, posY: 40 });
    expect(relationships().map(ends)).toEqual([
      [a2.id, b2.id, "Draft of"],
      [b2.id, c.id, "Evidence for"],
    ]);
    expect(relationships()[0]).toMatchObject({ bidirectional: true, controlX: 5 });
    expect(relationships()[1]).toMatchObject({ endDy: 3 });

    await history().redo();
    expect(nodes().map((n) => n.id)).toEqual([c.id]);
    expect(relationships()).toEqual([]);
    expect(fake.relationships.size).toBe(0);
  });

  it("never makes a second copy when an undo that failed part-way is repeated", async () => {
    const { a, b, c } = threeNodes();
    const entry = await removeNodes([a, b]);
    // Second relationship fails first time: the nodes and the first relationship are back already.
    fake.fail("create_relationship", "Failed to insert relationship: database is locked", {
      when: (args) => args.targetId === c.id,
    });
    await history().undo();
    expect(history().past).toEqual([entry]);
    expect(pathsInDatabase()).toEqual(["/docs/a.pdf", "/docs/b.pdf", "/docs/c.pdf"]);

    await history().undo();
    expect(pathsInDatabase()).toEqual(["/docs/a.pdf", "/docs/b.pdf", "/docs/c.pdf"]);
    expect(nodes()).toHaveLength(3);
    expect(fake.relationships.size).toBe(2);
    expect(relationships()).toHaveLength(2);
    expect(history().lastAction).toBe("Undone: Nodes deleted");
  });

  it("adds only the missing nodes again after a file could not be read on the first try", async () => {
    const { a, b } = threeNodes();
    await removeNodes([a, b]);
    fake.missingPaths.add("/docs/b.pdf");
    await history().undo();
    expect(history().canRedo).toBe(false);
    expect(pathsInDatabase()).toEqual(["/docs/a.pdf", "/docs/c.pdf"]);

    fake.missingPaths.clear();
    await history().undo();
    expect(pathsInDatabase()).toEqual(["/docs/a.pdf", "/docs/b.pdf", "/docs/c.pdf"]);
    expect(relationships()).toHaveLength(2);
  });

  it("re-creates new rows each time it is undone after a redo", async () => {
    const { a, b, c } = threeNodes();
    await removeNodes([a, b]);
    await history().undo();
    const firstIds = nodes().map((n) => n.id);
    await history().redo();
    await history().undo();
    expect(pathsInDatabase()).toEqual(["/docs/a.pdf", "/docs/b.pdf", "/docs/c.pdf"]);
    expect(nodes().map((n) => n.id).filter((id) => firstIds.includes(id))).toEqual([c.id]);
    expect(relationships().map(ends)).toEqual([
      [node("/docs/a.pdf").id, node("/docs/b.pdf").id, "Draft of"],
      [node("/docs/b.pdf").id, c.id, "Evidence for"],
    ]);
  });
});

describe("ids that change under undo and redo", () => {
  it("lets an older move and rename reach nodes that a later removal's undo re-created", async () => {
    const { a, b } = threeNodes();
    const move = new MoveNodesCommand([{ id: a.id, x: 10, y: 20 }]);
    move.setNewPositions([{ id: a.id, x: 100, y: 200 }]);
    await useNodeStore.getState().updateNodePosition(a.id, { x: 100, y: 200 });
    history().push(move);
    await useNodeStore.getState().renameNode(b.id, "Bee");
    history().push(new RenameNodeCommand(b.id, "b.pdf", "Bee"));
    await removeNodes([a, b]);

    await history().undo(); // nodes come back with new ids
    await history().undo(); // rename
    await history().undo(); // move
    expect(history().past).toEqual([]);
    expect(node("/docs/b.pdf").displayName).toBe("b.pdf");
    expect(node("/docs/a.pdf")).toMatchObject({ posX: 10, posY: 20 });

    await history().redo();
    await history().redo();
    expect(node("/docs/a.pdf")).toMatchObject({ posX: 100, posY: 200 });
    expect(node("/docs/b.pdf").displayName).toBe("Bee");
  });

  it("follows a relationship through re-creation by another entry", async () => {
    const a = fake.seedNode(project.id, "/a");
    const b = fake.seedNode(project.id, "/b");
    useNodeStore.setState({ nodes: [a, b] });
    const args = {
      project_id: project.id,
      source_id: a.id,
      target_id: b.id,
      type: "Response to",
      bidirectional: false,
      control_x: 0,
      control_y: 0,
    };
    const created = await useRelationshipStore.getState().createRelationship(args);
    history().push(new CreateRelationshipCommand(created.id, args));
    await removeNodes([a]); // takes the relationship with it

    await history().undo(); // node and relationship come back with new ids
    expect(relationships()).toHaveLength(1);
    await history().undo(); // "Relationship created": removes the re-created one
    expect(relationships()).toEqual([]);
    expect(fake.relationships.size).toBe(0);

    await history().redo(); // created again between the current nodes
    expect(relationships().map(ends)).toEqual([[node("/a").id, b.id, "Response to"]]);
  });

  it("redoes added nodes and undoes their removal without losing track of them", async () => {
    const inputs = [
      { path: "/x.txt", posX: 0, posY: 0 },
      { path: "/y.txt", posX: 26, posY: 26 },
    ];
    const added = await useNodeStore.getState().addNodes(project.id, inputs);
    const add = new AddNodesCommand(project.id, added.map((n) => n.id), inputs);
    history().push(add);
    await history().undo();
    expect(nodes()).toEqual([]);
    await history().redo();
    expect(nodes().map((n) => n.filePath)).toEqual(["/x.txt", "/y.txt"]);

    // A removal of one of them, undone: the add's undo still removes both.
    await removeNodes([node("/x.txt")]);
    await history().undo();
    await history().undo();
    expect(nodes()).toEqual([]);
    expect(fake.nodes.size).toBe(0);
  });

  it("re-creates a deleted relationship between the current nodes and deletes it again on redo", async () => {
    const a = fake.seedNode(project.id, "/a");
    const b = fake.seedNode(project.id, "/b");
    const r = fake.seedRelationship(project.id, a.id, b.id, { type: "" });
    useNodeStore.setState({ nodes: [a, b] });
    useRelationshipStore.setState({ relationships: [r] });
    await useRelationshipStore.getState().deleteRelationship(r.id);
    const entry = new DeleteRelationshipCommand(project.id, r);
    history().push(entry);
    await history().undo();
    expect(entry.currentId).not.toBe(r.id);
    expect(relationships().map(ends)).toEqual([[a.id, b.id, ""]]);
    await history().redo();
    expect(relationships()).toEqual([]);
    expect(fake.relationships.size).toBe(0);
  });
});
