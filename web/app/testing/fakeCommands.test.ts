import { afterEach, describe, expect, it } from "vitest";
import { invokeCommand, setBridgeTransport } from "../bridge";
import type { ClearTreeResponse, TreeResponse } from "../types";
import { fs } from "../plugins";
import { installFakeCommands } from "./fakeCommands";

afterEach(() => setBridgeTransport(null));

describe("the in-memory commands", () => {
  // The native side's own texts for the same calls.
  it.each([
    ["rename_node", { displayName: "x" }, 'invalid argument "id" for command "rename_node": missing required key "id"'],
    ["rename_node", { id: 1.5, displayName: "x" }, 'invalid argument "id" for command "rename_node": expected an integer within the signed 64-bit range, found 1.5'],
    ["rename_node", { id: 1, displayName: 3 }, 'invalid argument "displayName" for command "rename_node": expected a string, found 3'],
    ["update_relationship", { id: 1, bidirectional: "yes" }, 'invalid argument "bidirectional" for command "update_relationship": expected true or false, found a string'],
    ["create_project", { payload: "P" }, 'invalid argument "payload" for command "create_project": expected ProjectPayload as an object or an array of 2 elements, found a string'],
    ["no_such_command", {}, "command no_such_command not found"],
  ])("refuses %s %j as the native side does", async (name, args, error) => {
    installFakeCommands();
    await expect(invokeCommand(name, args)).rejects.toBe(error);
  });

  it("reads a key left out as absent where the command allows it", async () => {
    const fake = installFakeCommands();
    const project = fake.seedProject({ notes: "old" });
    const answer = await invokeCommand<{ notes: string | null }>("update_project_notes", { id: project.id });
    expect(answer.notes).toBeNull();
  });
});

describe("the in-memory generated views", () => {
  const corner = (node: { filePath: string; posX: number; posY: number }) => [node.filePath, node.posX, node.posY];

  function folderProject() {
    const fake = installFakeCommands();
    const project = fake.seedProject();
    const folder = fake.seedNode(project.id, "/case", { fileType: "FOLDER" });
    fake.putFolder("/case", [
      { name: "A", modifiedMs: 3000 },
      { name: "B", modifiedMs: 1000, children: [{ name: "B1", modifiedMs: 2000 }, { name: "B2" }] },
      { name: ".hidden", modifiedMs: 500 },
      { name: "C", modifiedMs: 1500 },
    ]);
    return { fake, project, folder };
  }

  it.each([
    ["down", [["/case/A", -330, 180], ["/case/B", 0, 180], ["/case/B/B1", -110, 360], ["/case/B/B2", 110, 360], ["/case/C", 330, 180]]],
    ["RIGHT", [["/case/A", 180, -330], ["/case/B", 180, 0], ["/case/B/B1", 360, -110], ["/case/B/B2", 360, 110], ["/case/C", 180, 330]]],
  ])("lays a tree out %s as the native side does, parents to children", async (direction, corners) => {
    const { project, folder } = folderProject();
    const answer = await invokeCommand<TreeResponse>("generate_tree_view", {
      payload: { projectId: project.id, rootNodeId: folder.id, direction },
    });
    expect(answer.nodes.map(corner)).toEqual(corners);
    const pathOf = new Map([folder, ...answer.nodes].map((node) => [node.id, node.filePath]));
    expect(answer.relationships.map((r) => [pathOf.get(r.sourceId), pathOf.get(r.targetId)])).toEqual([
      ["/case", "/case/A"],
      ["/case", "/case/B"],
      ["/case/B", "/case/B/B1"],
      ["/case/B", "/case/B/B2"],
      ["/case", "/case/C"],
    ]);
    expect(answer.nodes.find((node) => node.filePath === "/case/B")?.fileType).toBe("FOLDER");
  });

  it("chains a timeline in date order, entries without a time last", async () => {
    const { project, folder } = folderProject();
    const answer = await invokeCommand<TreeResponse>("generate_timeline_view", {
      payload: { projectId: project.id, rootNodeId: folder.id, sortBy: "modified", direction: "down" },
    });
    expect(answer.nodes.map(corner)).toEqual([
      ["/case/B", 0, 240],
      ["/case/C", 0, 480],
      ["/case/B/B1", 0, 720],
      ["/case/A", 0, 960],
      ["/case/B/B2", 0, 1200],
    ]);
    const chain = [folder, ...answer.nodes].map((node) => node.id);
    expect(answer.relationships.map((r) => [r.sourceId, r.targetId])).toEqual(chain.slice(1).map((id, i) => [chain[i], id]));
  });

  it("replaces a view as a whole and clears it by its tag only", async () => {
    const { fake, project, folder } = folderProject();
    const args = { payload: { projectId: project.id, rootNodeId: folder.id, direction: "down" } };
    const first = await invokeCommand<TreeResponse>("generate_tree_view", args);
    const timeline = await invokeCommand<TreeResponse>("generate_timeline_view", {
      payload: { ...args.payload, sortBy: "created" },
    });
    const second = await invokeCommand<TreeResponse>("generate_tree_view", args);
    expect(second.removedNodeIds).toEqual(first.nodes.map((node) => node.id));
    expect(second.removedRelationshipIds).toEqual(first.relationships.map((r) => r.id));
    const cleared = await invokeCommand<ClearTreeResponse>("clear_tree_view", { projectId: project.id, rootNodeId: folder.id });
    expect(cleared.removedNodeIds).toEqual(second.nodes.map((node) => node.id));
    expect([...fake.nodes.keys()]).toEqual([folder.id, ...timeline.nodes.map((node) => node.id)]);
  });

  it.each([
    ["generate_tree_view", { direction: "sideways" }, "Invalid direction for tree view"],
    ["generate_timeline_view", { sortBy: "modified", direction: "sideways" }, "Invalid direction for timeline view"],
  ])("fails %s with the native text", async (name, choices, error) => {
    const { project, folder } = folderProject();
    await expect(invokeCommand(name, { payload: { projectId: project.id, rootNodeId: folder.id, ...choices } })).rejects.toBe(error);
  });

  it("refuses a file node and another project's folder", async () => {
    const { fake, project } = folderProject();
    const file = fake.seedNode(project.id, "/case/A");
    const elsewhere = fake.seedNode(fake.seedProject().id, "/other", { fileType: "FOLDER" });
    await expect(
      invokeCommand("generate_tree_view", { payload: { projectId: project.id, rootNodeId: file.id, direction: "down" } }),
    ).rejects.toBe("Tree view can only be generated from a folder");
    await expect(invokeCommand("clear_timeline_view", { projectId: project.id, rootNodeId: elsewhere.id })).rejects.toBe(
      "Folder does not belong to this project",
    );
    await expect(invokeCommand("clear_tree_view", { projectId: project.id, rootNodeId: 999 })).rejects.toBe("Root node not found");
  });
});

describe("the in-memory file writes and folders", () => {
  it.each([
    ["createNew on a written file", { createNew: true }, "/p/a.bin", "Failed to write /p/a.bin: File exists"],
    ["createNew on a made folder", { createNew: true }, "/p/dir", "Failed to write /p/dir: File exists"],
    ["beneath, a \"..\" in the path", { beneath: "/p" }, "/p/../a.bin", 'Failed to write /p/../a.bin: the path /p/../a.bin may not hold a ".." component'],
    ["beneath, outside the folder", { beneath: "/p/dir" }, "/p/b.bin", "Failed to write /p/b.bin: /p/b.bin does not lie below /p/dir"],
  ])("refuses %s as the native side does, keeping what was there", async (_what, options, path, error) => {
    const fake = installFakeCommands();
    await fs.writeFile("/p/a.bin", new Uint8Array([1]));
    await fs.mkdir("/p/dir");
    await expect(fs.writeFile(path, new Uint8Array([2, 3]), options)).rejects.toBe(error);
    expect([...fake.writtenFiles.entries()]).toEqual([["/p/a.bin", new Uint8Array([1])]]);
  });

  it.each([
    ["exclusive on a made folder", "/p/dir", { exclusive: true }, "Failed to create the folder /p/dir: File exists"],
    ["exclusive on a written file", "/p/a.bin", { exclusive: true }, "Failed to create the folder /p/a.bin: File exists"],
    ["recursive on a written file", "/p/a.bin", { recursive: true }, "Failed to create the folder /p/a.bin: File exists"],
    ["beneath, the folder itself", "/p/dir", { beneath: "/p/dir", recursive: true }, "Failed to create the folder /p/dir: /p/dir does not lie below /p/dir"],
  ])("refuses mkdir %s", async (_what, path, options, error) => {
    installFakeCommands();
    await fs.writeFile("/p/a.bin", new Uint8Array([1]));
    await fs.mkdir("/p/dir");
    await expect(fs.mkdir(path, options)).rejects.toBe(error);
  });

  it("puts a chunked write in place only with its last chunk", async () => {
    const fake = installFakeCommands();
    const write = await fake.writeChunk("/p/a.bin", 0, new Uint8Array([1, 2]), false, {});
    expect(fake.writtenFiles.has("/p/a.bin")).toBe(false);
    await expect(fake.writeChunk("/p/a.bin", 3, new Uint8Array([3]), true, {}, write)).rejects.toBe(
      "Failed to write /p/a.bin: the chunk starts at byte 3 but the file holds 2 bytes",
    );
    await expect(fake.writeChunk("/p/a.bin", 2, new Uint8Array([3]), true, {}, write)).rejects.toBe(
      `Failed to write /p/a.bin: no write ${write} is waiting for a chunk`,
    );
    await expect(fake.writeChunk("/p/a.bin", 2, new Uint8Array([3]), true, {})).rejects.toBe(
      "Failed to write /p/a.bin: the chunk starts at byte 2 but names no write",
    );
    expect(fake.writtenFiles.has("/p/a.bin")).toBe(false);
  });
});
