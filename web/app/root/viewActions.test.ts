import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { useViewDialogStore } from "../stores/viewDialogStore";
import { settle, type FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Project } from "../types";
import { finishNodeDrag } from "./nodeActions";
import {
  VIEW_ALERTS,
  clearAutoView,
  clearTimelineView,
  clearTreeView,
  closeViewDialog,
  generateTimelineView,
  generateTreeView,
  openTimelineDialog,
  openTreeDialog,
} from "./viewActions";

let fake: FakeCommands;
let project: Project;
let folder: FileNode;
let other: FileNode;
let alert: ReturnType<typeof vi.spyOn>;

const storedNodes = () => useNodeStore.getState().nodes;
const storedRelationships = () => useRelationshipStore.getState().relationships;
const dialog = (kind: "timeline" | "tree") => useViewDialogStore.getState()[kind];

/** What the native side holds for the project, in the stores' terms. */
function databaseIds() {
  const ids = <T extends { id: number; projectId: number }>(records: Iterable<T>) =>
    [...records].filter((record) => record.projectId === project.id).map((record) => record.id).sort((a, b) => a - b);
  return { nodes: ids(fake.nodes.values()), relationships: ids(fake.relationships.values()) };
}

function storeIds() {
  const sorted = (list: { id: number }[]) => list.map((record) => record.id).sort((a, b) => a - b);
  return { nodes: sorted(storedNodes()), relationships: sorted(storedRelationships()) };
}

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  folder = fake.seedNode(project.id, "/case", { fileType: "FOLDER", posX: 0, posY: 0 });
  other = fake.seedNode(project.id, "/notes.txt", { posX: 900, posY: 0 });
  fake.putFolder("/case", [
    { name: "a.txt", modifiedMs: 2000, createdMs: 10 },
    { name: "sub", modifiedMs: 1000, createdMs: 30, children: [{ name: "b.txt", modifiedMs: 3000, createdMs: 20 }] },
  ]);
  useNodeStore.setState({ nodes: [folder, other] });
  alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
  for (const level of ["error", "info"] as const) vi.spyOn(console, level).mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("generating a view from its dialog", () => {
  it("sends the folder and the choices, takes in exactly what was stored, and closes the dialog", async () => {
    openTreeDialog(folder);
    await generateTreeView({ direction: "right" });
    expect(fake.callsOf("generate_tree_view")).toEqual([
      { payload: { projectId: project.id, rootNodeId: folder.id, direction: "right" } },
    ]);
    expect(storedNodes().map((node) => [node.filePath, node.posX, node.posY])).toEqual([
      ["/case", 0, 0],
      ["/notes.txt", 900, 0],
      ["/case/a.txt", 180, -110],
      ["/case/sub", 180, 110],
      ["/case/sub/b.txt", 360, 110],
    ]);
    expect(storeIds()).toEqual(databaseIds());
    expect(dialog("tree")).toMatchObject({ open: false, folder: null, generating: false });

    openTimelineDialog(folder);
    await generateTimelineView({ sortBy: "created", direction: "up" });
    expect(fake.callsOf("generate_timeline_view")).toEqual([
      { payload: { projectId: project.id, rootNodeId: folder.id, sortBy: "created", direction: "up" } },
    ]);
    expect(storedNodes().slice(-3).map((node) => [node.filePath, node.posY])).toEqual([
      ["/case/a.txt", -240],
      ["/case/sub/b.txt", -480],
      ["/case/sub", -720],
    ]);
    expect(storeIds()).toEqual(databaseIds());
  });

  it("replaces the previous view of that folder when generated again, even one the user drew to", async () => {
    openTreeDialog(folder);
    await generateTreeView({ direction: "down" });
    const first = storedNodes().slice(2);
    // A relationship the user drew to a view node goes with it, as in the database.
    const drawn = await useRelationshipStore.getState().createRelationship({
      project_id: project.id,
      source_id: other.id,
      target_id: first[0].id,
      type: "Draft of",
      bidirectional: false,
      control_x: 0,
      control_y: 0,
    });
    openTreeDialog(folder);
    await generateTreeView({ direction: "up" });
    const second = storedNodes().slice(2);
    expect(second).toHaveLength(first.length);
    expect(second.some((node) => first.some((old) => old.id === node.id))).toBe(false);
    expect(storedRelationships().some((r) => r.id === drawn.id)).toBe(false);
    expect(storeIds()).toEqual(databaseIds());
  });

  it("sends one command for a second press while the first runs, and closes when it answers", async () => {
    openTreeDialog(folder);
    const held = fake.hold("generate_tree_view");
    const pressed = generateTreeView({ direction: "down" });
    expect(dialog("tree")).toMatchObject({ open: true, generating: true });
    const again = generateTreeView({ direction: "left" });
    await settle();
    expect(fake.callsOf("generate_tree_view")).toHaveLength(1);
    expect(dialog("tree").open).toBe(true);
    await held.done();
    await Promise.all([pressed, again]);
    expect(dialog("tree")).toMatchObject({ open: false, generating: false });
    expect(storeIds()).toEqual(databaseIds());
  });

  it("leaves a later opening alone when an earlier opening's command answers", async () => {
    const held = fake.hold("generate_tree_view");
    openTreeDialog(folder);
    const first = generateTreeView({ direction: "down" });
    await settle();
    closeViewDialog("tree");
    openTreeDialog(other);
    await held.done();
    await first;
    expect(dialog("tree")).toMatchObject({ open: true, folder: other, generating: false });
    expect(storeIds()).toEqual(databaseIds());
  });

  it("does nothing without a project or a folder node, and the dialog stays open", async () => {
    await generateTreeView({ direction: "down" });
    openTimelineDialog(folder);
    useProjectStore.setState({ currentProjectId: null });
    await generateTimelineView({ sortBy: "modified", direction: "right" });
    expect(fake.calls.filter((call) => call.name.startsWith("generate"))).toEqual([]);
    expect(dialog("timeline")).toMatchObject({ open: true, folder });
  });

  it.each([
    ["tree", () => generateTreeView({ direction: "down" }), "generate_tree_view", VIEW_ALERTS.generateTree],
    [
      "timeline",
      () => generateTimelineView({ sortBy: "modified", direction: "right" }),
      "generate_timeline_view",
      VIEW_ALERTS.generateTimeline,
    ],
  ] as const)("shows a failed %s generation, leaves the stores and closes the dialog", async (kind, press, command, text) => {
    (kind === "tree" ? openTreeDialog : openTimelineDialog)(folder);
    const before = [storedNodes(), storedRelationships()];
    fake.fail(command, "Folder path does not exist");
    await press();
    expect(alert).toHaveBeenCalledWith(text);
    expect(alert).toHaveBeenCalledTimes(1);
    expect(console.error).toHaveBeenCalled();
    expect([storedNodes(), storedRelationships()]).toEqual(before);
    expect(dialog(kind)).toMatchObject({ open: false, folder: null });
  });

  it("applies nothing to another project opened while the command ran", async () => {
    openTreeDialog(folder);
    const held = fake.hold("generate_tree_view");
    const pressed = generateTreeView({ direction: "down" });
    await settle();
    openProject(fake);
    useNodeStore.setState({ nodes: [] });
    await held.done();
    await pressed;
    expect(storedNodes()).toEqual([]);
    expect(storedRelationships()).toEqual([]);
  });

  it("adds nothing to the undo history: Undo undoes the user's previous action", async () => {
    finishNodeDrag({ id: other.id, x: 900, y: 0 }, other, { x: 950, y: 40 });
    await settle();
    openTreeDialog(folder);
    await generateTreeView({ direction: "down" });
    await clearTimelineView(folder);
    expect(useHistoryStore.getState().lastAction).toBe("Nodes moved");
    await useHistoryStore.getState().undo();
    expect(fake.nodes.get(other.id)).toMatchObject({ posX: 900, posY: 0 });
    expect(storedNodes()).toHaveLength(5);
    expect(useHistoryStore.getState().canUndo).toBe(false);
  });
});

describe("clearing views", () => {
  async function withBothViews() {
    openTreeDialog(folder);
    await generateTreeView({ direction: "down" });
    openTimelineDialog(folder);
    await generateTimelineView({ sortBy: "modified", direction: "right" });
    fake.calls.length = 0;
  }

  it("clears one view and leaves the other", async () => {
    await withBothViews();
    await clearTreeView(folder);
    expect(fake.callsOf("clear_tree_view")).toEqual([{ projectId: project.id, rootNodeId: folder.id }]);
    expect(storeIds()).toEqual(databaseIds());
    expect(storedNodes()).toHaveLength(5);
    await clearTimelineView(folder);
    expect(storedNodes()).toEqual([folder, other]);
    expect(storedRelationships()).toEqual([]);
  });

  it("changes nothing and says nothing when the folder has no such view", async () => {
    const before = storedNodes();
    await clearTimelineView(folder);
    expect(storedNodes()).toBe(before);
    expect(alert).not.toHaveBeenCalled();
  });

  it("clears both with Clear auto view, quietly when the folder has only a tree", async () => {
    openTreeDialog(folder);
    await generateTreeView({ direction: "down" });
    await clearAutoView(folder);
    expect(fake.callsOf("clear_timeline_view")).toHaveLength(1);
    expect(fake.callsOf("clear_tree_view")).toHaveLength(1);
    expect(storedNodes()).toEqual([folder, other]);
    expect(storedRelationships()).toEqual([]);
    expect(alert).not.toHaveBeenCalled();
  });

  it("sends both clears at once and applies them together once both have answered", async () => {
    await withBothViews();
    const timeline = fake.hold("clear_timeline_view");
    const tree = fake.hold("clear_tree_view");
    const clearing = clearAutoView(folder);
    await settle();
    expect([timeline.pending, tree.pending]).toEqual([1, 1]);
    await tree.done();
    expect(storedNodes()).toHaveLength(8);
    await timeline.done();
    await clearing;
    expect(storedNodes()).toEqual([folder, other]);
  });

  it("keeps what the other command removed when one of Clear auto view fails", async () => {
    await withBothViews();
    fake.fail("clear_tree_view", "Failed to delete nodes by tag: database is locked");
    await clearAutoView(folder);
    expect(alert).toHaveBeenCalledWith(VIEW_ALERTS.clearBoth);
    expect(alert).toHaveBeenCalledTimes(1);
    expect(storeIds()).toEqual(databaseIds());
    expect(storedNodes().map((node) => node.filePath)).toEqual(["/case", "/notes.txt", "/case/a.txt", "/case/sub", "/case/sub/b.txt"]);
  });

  it.each([
    ["tree", clearTreeView, "clear_tree_view", VIEW_ALERTS.clearTree],
    ["timeline", clearTimelineView, "clear_timeline_view", VIEW_ALERTS.clearTimeline],
  ] as const)("shows a failed %s clearing and leaves the stores", async (_kind, clear, command, text) => {
    await withBothViews();
    const before = [storedNodes(), storedRelationships()];
    fake.fail(command, "Root node not found");
    await clear(folder);
    expect(alert).toHaveBeenCalledWith(text);
    expect([storedNodes(), storedRelationships()]).toEqual(before);
  });

  it("sends nothing without a project", async () => {
    useProjectStore.setState({ currentProjectId: null });
    await clearTreeView(folder);
    await clearTimelineView(folder);
    await clearAutoView(folder);
    expect(fake.calls.filter((call) => call.name.startsWith("clear"))).toEqual([]);
  });
});
