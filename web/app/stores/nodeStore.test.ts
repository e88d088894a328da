import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { Project } from "../types";
import { useNodeStore } from "./nodeStore";
import { useProjectStore } from "./projectStore";
import { useRelationshipStore } from "./relationshipStore";

let fake: FakeCommands;
let project: Project;
const nodes = () => useNodeStore.getState().nodes;
const relationships = () => useRelationshipStore.getState().relationships;

beforeEach(async () => {
  fake = freshPage();
  project = openProject(fake);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("node actions", () => {
  it("sends only path, position and display name, and appends the answer in input order", async () => {
    const created = await useNodeStore.getState().addNodes(project.id, [
      { path: "/docs/a.pdf", posX: 1, posY: 2 },
      { path: "/docs/b.txt", posX: 27, posY: 28, displayName: "Bee" },
    ]);
    expect(fake.callsOf("add_nodes")[0]).toEqual({
      payload: {
        projectId: project.id,
        nodes: [
          { path: "/docs/a.pdf", posX: 1, posY: 2 },
          { path: "/docs/b.txt", posX: 27, posY: 28, displayName: "Bee" },
        ],
      },
    });
    expect(nodes().map((n) => n.displayName)).toEqual(["a.pdf", "Bee"]);
    expect(created.map((n) => n.id)).toEqual(nodes().map((n) => n.id));
  });

  it("keeps a local move when its command fails", async () => {
    const node = fake.seedNode(project.id, "/a.pdf");
    useNodeStore.setState({ nodes: [node] });
    fake.nodes.delete(node.id);
    await expect(useNodeStore.getState().updateNodePosition(node.id, { x: 40, y: 50 })).rejects.toBe("Node not found");
    expect(nodes()[0]).toMatchObject({ posX: 40, posY: 50 });
  });

  it("removes deleted nodes with every relationship that touches them", async () => {
    const [a, b, c] = ["/a", "/b", "/c"].map((path) => fake.seedNode(project.id, path));
    const ab = fake.seedRelationship(project.id, a.id, b.id);
    const bc = fake.seedRelationship(project.id, b.id, c.id);
    const ca = fake.seedRelationship(project.id, c.id, a.id);
    useNodeStore.setState({ nodes: [a, b, c] });
    useRelationshipStore.setState({ relationships: [ab, bc, ca] });
    await useNodeStore.getState().deleteNodes([a.id]);
    expect(nodes().map((n) => n.id)).toEqual([b.id, c.id]);
    expect(relationships().map((r) => r.id)).toEqual([bc.id]);
  });

  it("removes the nodes whose delete succeeded before reporting a failed one", async () => {
    const [a, b, c] = ["/a", "/b", "/c"].map((path) => fake.seedNode(project.id, path));
    const ab = fake.seedRelationship(project.id, a.id, b.id);
    const bc = fake.seedRelationship(project.id, b.id, c.id);
    useNodeStore.setState({ nodes: [a, b, c] });
    useRelationshipStore.setState({ relationships: [ab, bc] });
    fake.fail("delete_node", "Failed to delete node: database is locked", { when: (args) => args.id === b.id });
    await expect(useNodeStore.getState().deleteNodes([a.id, b.id])).rejects.toBe(
      "Failed to delete node: database is locked",
    );
    // The lists agree with the database: a and its relationship are gone, b is still there.
    expect(nodes().map((n) => n.id)).toEqual([b.id, c.id]);
    expect(relationships().map((r) => r.id)).toEqual([bc.id]);
    expect([...fake.nodes.keys()]).toEqual([b.id, c.id]);
  });
});

describe("answers for a project that is no longer open", () => {
  it("drops a late node and relationship list after a project switch", async () => {
    fake.seedNode(project.id, "/old/a");
    fake.seedRelationship(project.id, 1, 1);
    const heldNodes = fake.hold("list_nodes");
    const heldRelationships = fake.hold("list_relationships");
    const loads = [
      useNodeStore.getState().loadNodes(project.id),
      useRelationshipStore.getState().loadRelationships(project.id),
    ];
    openProject(fake);
    await heldNodes.done();
    await heldRelationships.done();
    await Promise.all(loads);
    expect(nodes()).toEqual([]);
    expect(relationships()).toEqual([]);
  });

  it("lets only the newest list of the same project fill the store", async () => {
    const held = fake.hold("list_nodes");
    const first = useNodeStore.getState().loadNodes(project.id);
    const node = fake.seedNode(project.id, "/late/added");
    const second = useNodeStore.getState().loadNodes(project.id);
    await held.release(1);
    await held.done();
    await Promise.all([first, second]);
    expect(nodes().map((n) => n.id)).toEqual([node.id]);
  });

  it("does not append added nodes or created relationships to another project's lists", async () => {
    const a = fake.seedNode(project.id, "/a");
    const b = fake.seedNode(project.id, "/b");
    const heldAdd = fake.hold("add_nodes");
    const heldCreate = fake.hold("create_relationship");
    const adding = useNodeStore.getState().addNodes(project.id, [{ path: "/c", posX: 0, posY: 0 }]);
    const creating = useRelationshipStore.getState().createRelationship({
      project_id: project.id,
      source_id: a.id,
      target_id: b.id,
      type: "",
      bidirectional: false,
      control_x: 0,
      control_y: 0,
    });
    const other = openProject(fake);
    expect(useProjectStore.getState().currentProjectId).toBe(other.id);
    await heldAdd.done();
    await heldCreate.done();
    const [added, created] = await Promise.all([adding, creating]);
    expect(added).toHaveLength(1);
    expect(created.sourceId).toBe(a.id);
    expect(nodes()).toEqual([]);
    expect(relationships()).toEqual([]);
  });
});

describe("missing flags from a fresh list", () => {
  it("renews only the records whose flag changed, keeping local positions, order and later additions", async () => {
    const [a, b, c] = ["/a", "/b", "/c"].map((path) => fake.seedNode(project.id, path));
    const addedLater = { ...c, id: 999, filePath: "/later" };
    useNodeStore.setState({ nodes: [b, a, c, addedLater] });
    useNodeStore.getState().updateNodePositionLocal(a.id, { x: 500, y: 600 });
    const shown = nodes();
    fake.missingPaths.add(a.filePath);
    fake.seedNode(project.id, "/only/in/the/database");

    await useNodeStore.getState().refreshMissing(project.id);

    const after = nodes();
    expect(after.map((n) => n.id)).toEqual([b.id, a.id, c.id, 999]);
    expect(after[1]).toEqual({ ...shown[1], missing: true });
    expect(after[1]).toMatchObject({ posX: 500, posY: 600 });
    for (const index of [0, 2, 3]) expect(after[index]).toBe(shown[index]);

    fake.missingPaths.delete(a.filePath);
    await useNodeStore.getState().refreshMissing(project.id);
    expect(nodes()[1].missing).toBe(false);
    expect(nodes()[0]).toBe(shown[0]);
  });

  it("leaves the list itself alone when no flag changed", async () => {
    useNodeStore.setState({ nodes: ["/a", "/b"].map((path) => fake.seedNode(project.id, path)) });
    const listener = vi.fn();
    const unsubscribe = useNodeStore.subscribe(listener);
    await useNodeStore.getState().refreshMissing(project.id);
    unsubscribe();
    expect(listener).not.toHaveBeenCalled();
  });

  it.each([
    ["another project became current", () => void openProject(fake)],
    ["a newer refresh was asked for", () => void useNodeStore.getState().refreshMissing(project.id)],
    ["a full load was asked for", () => void useNodeStore.getState().loadNodes(project.id)],
  ])("drops an answer when %s meanwhile", async (_, meanwhile) => {
    const node = fake.seedNode(project.id, "/a");
    useNodeStore.setState({ nodes: [node] });
    fake.missingPaths.add(node.filePath);
    const held = fake.hold("list_nodes");
    const refresh = useNodeStore.getState().refreshMissing(project.id);
    // The newer request sees the file back again; the older answer must not win.
    fake.missingPaths.delete(node.filePath);
    meanwhile();
    await held.release(0);
    await refresh;
    expect(nodes().every((n) => !n.missing)).toBe(true);
    await held.done();
  });
});
