import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { settle } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Project } from "../types";
import {
  addDroppedFiles,
  finishNodeDrag,
  openLastKnownFolder,
  openNode,
  removeNodes,
  renameNodeTo,
  revealNode,
} from "./nodeActions";

let fake: FakeCommands;
let project: Project;
let alert: ReturnType<typeof vi.fn>;
const history = () => useHistoryStore.getState();
const nodes = () => useNodeStore.getState().nodes;

function load(...list: FileNode[]) {
  useNodeStore.setState({ nodes: list });
}

/** Another project opens, as a sidebar click would make it. */
function switchAway() {
  const other = fake.seedProject({ name: "Other" });
  useProjectStore.setState({ projects: [...useProjectStore.getState().projects, other], currentProjectId: other.id });
}

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  alert = vi.fn();
  vi.stubGlobal("alert", alert);
  for (const level of ["error", "info", "debug"] as const) vi.spyOn(console, level).mockImplementation(() => undefined);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("dropping files", () => {
  it("adds visible files 26 units apart, refuses dot files and records one undo step", async () => {
    const refused = vi.fn();
    await addDroppedFiles(project.id, ["/d/a.pdf", "/d/.DS_Store", "b.txt", "/d/c.md", "/d/e.png"], { x: 100, y: 50 }, refused);
    expect(refused).toHaveBeenCalledTimes(1);
    expect(fake.callsOf("add_nodes")[0]).toEqual({
      payload: {
        projectId: project.id,
        nodes: [
          { path: "/d/a.pdf", posX: 100, posY: 50 },
          { path: "/d/c.md", posX: 126, posY: 76 },
          { path: "/d/e.png", posX: 152, posY: 102 },
        ],
      },
    });
    expect(nodes().map((n) => n.fileName)).toEqual(["a.pdf", "c.md", "e.png"]);
    expect(history().lastAction).toBe("Nodes added");
    await history().undo();
    expect(nodes()).toEqual([]);
  });

  it("sends nothing when only dot files were dropped", async () => {
    const refused = vi.fn();
    await addDroppedFiles(project.id, ["/d/.env"], { x: 0, y: 0 }, refused);
    expect(refused).toHaveBeenCalled();
    expect(fake.callsOf("add_nodes")).toEqual([]);
  });

  it("alerts when the files cannot be added and records nothing", async () => {
    fake.missingPaths.add("/gone/a.pdf");
    await addDroppedFiles(project.id, ["/gone/a.pdf"], { x: 0, y: 0 }, vi.fn());
    expect(alert).toHaveBeenCalledWith("Unable to add files. Please check file permissions.");
    expect(history().canUndo).toBe(false);
  });

  it("records nothing in the next project when the answer comes after a switch", async () => {
    const held = fake.hold("add_nodes");
    const dropping = addDroppedFiles(project.id, ["/d/a.pdf"], { x: 0, y: 0 }, vi.fn());
    await settle();
    switchAway();
    await held.done();
    await dropping;
    expect(history().canUndo).toBe(false);
    expect(nodes()).toEqual([]);
  });
});

describe("removing nodes", () => {
  it("removes the requested nodes with their relationships and can bring them back", async () => {
    const [a, b, c] = ["/d/a", "/d/b", "/d/c"].map((path) => fake.seedNode(project.id, path));
    const ab = fake.seedRelationship(project.id, a.id, b.id);
    const bc = fake.seedRelationship(project.id, b.id, c.id);
    load(a, b, c);
    useRelationshipStore.setState({ relationships: [ab, bc] });
    expect(await removeNodes(project.id, [a.id])).toBe(true);
    expect(nodes().map((n) => n.id)).toEqual([b.id, c.id]);
    expect(useRelationshipStore.getState().relationships.map((r) => r.id)).toEqual([bc.id]);
    expect(history().lastAction).toBe("Nodes deleted");
    await history().undo();
    expect(nodes().map((n) => n.filePath)).toEqual(["/d/b", "/d/c", "/d/a"]);
    expect(useRelationshipStore.getState().relationships).toHaveLength(2);
  });

  it("alerts on failure, records nothing and reports that nothing was removed", async () => {
    const a = fake.seedNode(project.id, "/d/a");
    load(a);
    fake.fail("delete_node", "Failed to delete node: disk I/O error");
    expect(await removeNodes(project.id, [a.id])).toBe(false);
    expect(alert).toHaveBeenCalledWith("Failed to delete nodes");
    expect(history().canUndo).toBe(false);
  });
});

describe("dragging nodes", () => {
  it("records a move only when the card left its place, and undoes it", async () => {
    const a = fake.seedNode(project.id, "/d/a", { posX: 10, posY: 20 });
    load(a);
    finishNodeDrag({ id: a.id, x: 10, y: 20 }, a, { x: 10, y: 20 });
    expect(history().canUndo).toBe(false);
    finishNodeDrag({ id: a.id, x: 10, y: 20 }, a, { x: 70, y: 35 });
    await settle();
    expect(fake.nodes.get(a.id)).toMatchObject({ posX: 70, posY: 35 });
    expect(history().lastAction).toBe("Nodes moved");
    await history().undo();
    expect(nodes()[0]).toMatchObject({ posX: 10, posY: 20 });
  });

  it("stores the drop position even without a remembered start, but records nothing", async () => {
    const a = fake.seedNode(project.id, "/d/a");
    load(a);
    finishNodeDrag(null, a, { x: 5, y: 5 });
    await settle();
    expect(fake.callsOf("update_node_position")).toEqual([{ id: a.id, x: 5, y: 5 }]);
    expect(history().canUndo).toBe(false);
  });
});

describe("renaming nodes", () => {
  it("records the file name as the old name when there is no display name", async () => {
    const a = fake.seedNode(project.id, "/d/a.pdf", { displayName: "" });
    load(a);
    await renameNodeTo(project.id, a, "Brief");
    expect(nodes()[0].displayName).toBe("Brief");
    await history().undo();
    expect(nodes()[0].displayName).toBe("a.pdf");
  });

  it("alerts on failure and records nothing, and records nothing after a switch", async () => {
    const a = fake.seedNode(project.id, "/d/a.pdf");
    load(a);
    fake.fail("rename_node", "Node not found");
    await renameNodeTo(project.id, a, "X");
    expect(alert).toHaveBeenCalledWith("Unable to rename node");
    const held = fake.hold("rename_node");
    const renaming = renameNodeTo(project.id, a, "Y");
    await settle();
    switchAway();
    await held.done();
    await renaming;
    expect(history().canUndo).toBe(false);
  });
});

describe("opening and revealing", () => {
  const opener = (operation: string) => fake.calls.filter((call) => call.name === `opener:${operation}`);

  it("sends a missing file straight to the dialog without calling the opener", async () => {
    const missing = fake.seedNode(project.id, "/d/gone.pdf", { missing: true });
    const show = vi.fn();
    await openNode(missing, show);
    await revealNode(missing, show);
    expect(show).toHaveBeenCalledTimes(2);
    expect(fake.calls.filter((call) => call.name.startsWith("opener:"))).toEqual([]);
  });

  it("opens and reveals the path", async () => {
    const a = fake.seedNode(project.id, "/d/a.pdf");
    const show = vi.fn();
    fake.override("opener:open_path", () => null);
    fake.override("opener:reveal_item_in_dir", () => null);
    await openNode(a, show);
    await revealNode(a, show);
    expect(opener("open_path")).toEqual([{ name: "opener:open_path", args: { path: "/d/a.pdf" } }]);
    expect(opener("reveal_item_in_dir")).toEqual([{ name: "opener:reveal_item_in_dir", args: { path: "/d/a.pdf" } }]);
    expect(show).not.toHaveBeenCalled();
    expect(alert).not.toHaveBeenCalled();
  });

  const refusals = {
    open_path: "Failed to open /d/a.xyz: No application is registered as handling this file",
    reveal_item_in_dir: "Failed to reveal /d/a.xyz: The name org.freedesktop.FileManager1 was not provided",
  };
  const failures = [
    { action: openNode, operation: "open_path", gone: false, alert: 'Unable to open "a.xyz".\nNo application is registered as handling this file.' },
    {
      action: revealNode,
      operation: "reveal_item_in_dir",
      gone: false,
      alert: 'Unable to show "a.xyz" in its folder.\nThe name org.freedesktop.FileManager1 was not provided.',
    },
    { action: openNode, operation: "open_path", gone: true, alert: null },
    { action: revealNode, operation: "reveal_item_in_dir", gone: true, alert: null },
  ] as const;

  it.each(failures)(
    "tells why $operation failed for a file that is there, and shows File Not Found only when it is gone ($gone)",
    async ({ action, operation, gone, alert: text }) => {
      const a = fake.seedNode(project.id, "/d/a.xyz");
      if (gone) fake.missingPaths.add(a.filePath);
      fake.override(`opener:${operation}`, () => {
        throw refusals[operation];
      });
      const show = vi.fn();
      await action(a, show);
      if (text === null) {
        expect(show).toHaveBeenCalledWith(a);
        expect(alert).not.toHaveBeenCalled();
      } else {
        expect(alert).toHaveBeenCalledWith(text);
        expect(show).not.toHaveBeenCalled();
      }
    },
  );

  it("tells the reason when it cannot even check whether the file is there", async () => {
    const a = fake.seedNode(project.id, "/d/a.xyz");
    fake.override("opener:open_path", () => {
      throw "refused: path not allowed";
    });
    fake.fail("list_nodes", "Failed to open database: disk I/O error");
    const show = vi.fn();
    await openNode(a, show);
    expect(alert).toHaveBeenCalledWith('Unable to open "a.xyz".\nRefused: path not allowed.');
    expect(show).not.toHaveBeenCalled();
  });

  it("opens the last known folder, alerting when it cannot", async () => {
    fake.override("opener:open_path", () => {
      throw "gone";
    });
    await openLastKnownFolder(fake.seedNode(project.id, "C:\\a\\b/c.pdf"));
    expect(opener("open_path")[0].args).toEqual({ path: "C:\\a" });
    expect(alert).toHaveBeenCalledWith("Unable to open folder");
    await openLastKnownFolder(fake.seedNode(project.id, "nofolder.pdf"));
    expect(opener("open_path")).toHaveLength(1);
  });
});
