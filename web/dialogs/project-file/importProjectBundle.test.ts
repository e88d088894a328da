import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeWorld, type FakeOptions } from "./fakePorts";
import { importProjectBundle } from "./importProjectBundle";

afterEach(() => vi.restoreAllMocks());

const b64 = (text: string) => btoa(text);

function node(id: number, more: Record<string, unknown> = {}) {
  return {
    id, displayName: null, fileName: `f${id}`, filePath: `/x/f${id}`, fileType: null, fileSize: null, modifiedAt: null,
    parentFolder: null, generatedTag: null, posX: id * 10, posY: id * 20, rotation: 0, createdAt: 1, updatedAt: 2,
    notes: null, tags: null, missing: false, ...more,
  };
}

function entry(nodeId: number, path: string, content: string | null, more: Record<string, unknown> = {}) {
  return {
    nodeId, path, fileName: path.split("/").pop(), isDir: false, size: null, modifiedAt: null,
    contentBase64: content === null ? null : b64(content), missing: false, ...more,
  };
}

function relationship(id: number, sourceId: number, targetId: number, more: Record<string, unknown> = {}) {
  return {
    id, sourceId, targetId, type: "", bidirectional: false, controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0,
    endDy: 0, generatedTag: null, createdAt: 1, updatedAt: 2, ...more,
  };
}

type Item = Record<string, unknown>;

function bundle(parts: { project?: Item; nodes?: Item[]; relationships?: Item[]; files?: Item[] } = {}) {
  return {
    version: 1,
    exportedAt: 5,
    project: {
      name: "Plan", description: null, notes: null, zoom: 1.5, pan: { x: 10, y: -20 }, gridVisible: false, createdAt: 1,
      updatedAt: 2, ...parts.project,
    },
    nodes: parts.nodes ?? ([] as Item[]),
    relationships: parts.relationships ?? ([] as Item[]),
    files: parts.files ?? ([] as Item[]),
  };
}

/** Runs an import of the text chosen at /home/me/in.corvanta into /home/me/out. */
async function importText(text: string, options: FakeOptions = {}) {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  const world = fakeWorld({
    answers: ["/home/me/in.corvanta", "/home/me/out"],
    folders: ["/home/me/out"],
    ...options,
    files: { "/home/me/in.corvanta": text, ...options.files },
  });
  await importProjectBundle(world.ports);
  return world;
}

const importBundle = (value: unknown, options?: FakeOptions) => importText(JSON.stringify(value, null, 2), options);
// The calls' arguments as the fake logged them, read by shape in each test.
const callsNamed = (world: { calls: Array<[string, ...unknown[]]> }, name: string): any[][] =>
  world.calls.filter(([call]) => call === name).map(([, ...args]) => args);
const restored = (world: { tree: Map<string, unknown> }, under: string) =>
  [...world.tree.keys()].filter((path) => path.startsWith(`${under}/`)).sort();

describe("importing a project file", () => {
  it("restores the files under their common prefix and builds the project from the bundle", async () => {
    const world = await importBundle(
      bundle({
        project: { notes: "project notes", description: "desc" },
        nodes: [
          node(1, { displayName: "Alpha", notes: "n1", tags: "t1" }),
          node(2, { displayName: "" }),
          node(3, { tags: "only tags" }),
        ],
        relationships: [
          relationship(9, 1, 2, { type: "cites", bidirectional: true, controlX: 5, controlY: 6, startDx: 1, startDy: 2, endDx: 3, endDy: 4 }),
          relationship(10, 3, 1, { type: null, bidirectional: null, controlX: null }),
        ],
        files: [
          entry(1, "/Users/me/Case/a.pdf", "A"),
          entry(2, "/Users/me/Case/b/c.txt", "CC"),
          entry(3, "/Users/me/Case/d", null, { isDir: true }),
        ],
      }),
    );
    expect(world.alerts).toEqual([]);
    expect(restored(world, "/home/me/out")).toEqual([
      "/home/me/out/Plan", "/home/me/out/Plan/a.pdf", "/home/me/out/Plan/b", "/home/me/out/Plan/b/c.txt", "/home/me/out/Plan/d",
    ]);
    expect(world.fileText("/home/me/out/Plan/b/c.txt")).toBe("CC");
    expect(world.tree.get("/home/me/out/Plan/d")).toEqual({ kind: "dir" });

    const [project] = world.projects;
    expect(project).toMatchObject({ name: "Plan", description: "desc" });
    expect(world.currentProjectId).toBe(project.id);
    expect(callsNamed(world, "updateProjectNotes")).toEqual([[project.id, "project notes"]]);
    const viewport = { zoom: 1.5, pan: { x: 10, y: -20 }, gridVisible: false };
    expect(callsNamed(world, "updateViewport")).toEqual([[project.id, viewport]]);
    expect(callsNamed(world, "showViewport")).toEqual([[project.id, viewport]]);
    expect(callsNamed(world, "addNodes")).toEqual([
      [
        project.id,
        [
          { path: "/home/me/out/Plan/a.pdf", posX: 10, posY: 20, displayName: "Alpha" },
          { path: "/home/me/out/Plan/b/c.txt", posX: 20, posY: 40 },
          { path: "/home/me/out/Plan/d", posX: 30, posY: 60 },
        ],
      ],
    ]);
    const [alpha, , third] = world.nodes;
    expect(callsNamed(world, "updateNodeNotesTags")).toEqual([[{ id: alpha.id, notes: "n1", tags: "t1" }], [{ id: third.id, tags: "only tags" }]]);
    expect(callsNamed(world, "replaceNode")).toEqual([[alpha.id], [third.id]]);
    expect(callsNamed(world, "createRelationship").map(([args]) => args)).toEqual([
      { project_id: project.id, source_id: alpha.id, target_id: world.nodes[1].id, type: "cites", bidirectional: true, control_x: 5, control_y: 6, start_dx: 1, start_dy: 2, end_dx: 3, end_dy: 4 },
      { project_id: project.id, source_id: third.id, target_id: alpha.id, type: "", bidirectional: false, control_x: 0, control_y: 0, start_dx: 0, start_dy: 0, end_dx: 0, end_dy: 0 },
    ]);
    expect(world.calls.slice(-2)).toEqual([["loadNodes", project.id], ["loadRelationships", project.id]]);
    expect(world.busy).toEqual([true, false]);
  });

  it.each([
    { name: "Plan", existing: [], project: "Plan", folder: "Plan" },
    { name: "Plan", existing: ["Plan"], project: "Plan (Imported)", folder: "Plan (Imported)" },
    { name: "Plan", existing: ["Plan", "Plan (Imported)"], project: "Plan (Imported 2)", folder: "Plan (Imported 2)" },
    { name: "Q1: Plan/Final", existing: [], project: "Q1_ Plan_Final", folder: "Q1_ Plan_Final" },
    { name: "   ", existing: [], project: "Imported Project", folder: "Imported Project" },
    { name: "..", existing: [], project: "..", folder: "Imported Project" },
    { name: ".", existing: ["."], project: ". (Imported)", folder: ". (Imported)" },
  ])("a project named $name beside $existing becomes $project in the folder $folder", async ({ name, existing, project, folder }) => {
    // One file: its whole path is the prefix, so it comes back under its full path.
    const world = await importBundle(bundle({ project: { name }, nodes: [node(1)], files: [entry(1, "/x/a.txt", "a")] }), {
      projectNames: existing,
    });
    expect(world.alerts).toEqual([]);
    expect(world.projects[world.projects.length - 1].name).toBe(project);
    expect(callsNamed(world, "addNodes")[0][1]).toEqual([{ path: `/home/me/out/${folder}/x/a.txt`, posX: 10, posY: 20 }]);
  });

  it("takes the next free folder name when the folder exists, and never touches the existing one", async () => {
    const world = await importBundle(bundle({ nodes: [node(1)], files: [entry(1, "/x/a.txt", "new")] }), {
      files: { "/home/me/out/Plan/a.txt": "mine", "/home/me/out/Plan (2)/keep": "mine too" },
    });
    expect(world.alerts).toEqual([]);
    const exclusive = callsNamed(world, "mkdir").filter(([, options]) => (options as { exclusive?: boolean }).exclusive);
    expect(exclusive.map(([path]) => path)).toEqual(["/home/me/out/Plan", "/home/me/out/Plan (2)", "/home/me/out/Plan (3)"]);
    expect(world.fileText("/home/me/out/Plan/a.txt")).toBe("mine");
    expect(world.fileText("/home/me/out/Plan (2)/keep")).toBe("mine too");
    expect(world.fileText("/home/me/out/Plan (3)/x/a.txt")).toBe("new");
  });

  it("writes each file new and beneath the target folder, and folders beneath it", async () => {
    const world = await importBundle(
      bundle({ nodes: [node(1), node(2)], files: [entry(1, "/c/b/c.txt", "x"), entry(2, "/c/e/f", null, { isDir: true })] }),
    );
    const target = "/home/me/out/Plan";
    expect(world.calls.filter(([call]) => call === "mkdir" || call === "writeFile")).toEqual([
      ["mkdir", target, { exclusive: true, recursive: undefined, beneath: undefined }],
      ["mkdir", `${target}/b`, { recursive: true, exclusive: undefined, beneath: target }],
      ["writeFile", `${target}/b/c.txt`, 1],
      ["mkdir", `${target}/e`, { recursive: true, exclusive: undefined, beneath: target }],
      ["mkdir", `${target}/e/f`, { beneath: target, exclusive: undefined, recursive: undefined }],
    ]);
  });

  it("drops entries that climb out, their nodes and those nodes' relationships", async () => {
    const world = await importBundle(
      bundle({
        nodes: [node(1), node(2), node(3), node(4)],
        relationships: [relationship(7, 1, 2), relationship(8, 2, 3), relationship(9, 1, 3), relationship(10, 4, 1)],
        files: [
          entry(1, "/c/a.txt", "a"),
          entry(2, "/c/../../etc/passwd", "evil"),
          entry(3, "/c/b.txt", "b"),
          entry(4, "", "", { fileName: "../up.txt" }),
        ],
      }),
    );
    expect(world.alerts).toEqual([]);
    expect(restored(world, "/home/me")).toEqual(["/home/me/in.corvanta", "/home/me/out", "/home/me/out/Plan", "/home/me/out/Plan/a.txt", "/home/me/out/Plan/b.txt"]);
    expect(callsNamed(world, "addNodes")[0][1].map((input: { path: string }) => input.path)).toEqual([
      "/home/me/out/Plan/a.txt", "/home/me/out/Plan/b.txt",
    ]);
    const [a, b] = world.nodes;
    expect(callsNamed(world, "createRelationship").map(([args]) => [args.source_id, args.target_id])).toEqual([[a.id, b.id]]);
  });

  it("gives two nodes of one path one copy that both point at", async () => {
    const world = await importBundle(
      bundle({ nodes: [node(1), node(2)], relationships: [relationship(3, 1, 2)], files: [entry(1, "/c/a.txt", "a"), entry(2, "/c/a.txt", "a")] }),
    );
    expect(world.alerts).toEqual([]);
    expect(callsNamed(world, "writeFile")).toHaveLength(1);
    expect(callsNamed(world, "addNodes")[0][1].map((input: { path: string }) => input.path)).toEqual([
      "/home/me/out/Plan/c/a.txt", "/home/me/out/Plan/c/a.txt",
    ]);
    expect(callsNamed(world, "createRelationship")).toHaveLength(1);
  });

  it("skips an entry behind a planted link and goes on with the others", async () => {
    // The folder "Plan" is the import's own; the link sits where an entry's parent would be.
    const world = fakeWorld({
      answers: ["/home/me/in.corvanta", "/home/me/out"],
      folders: ["/home/me/out"],
      files: { "/home/me/in.corvanta": "" },
    });
    const { mkdir } = world.ports;
    world.ports.mkdir = async (path, options) => {
      const answer = await mkdir(path, options);
      if (path === "/home/me/out/Plan") world.tree.set("/home/me/out/Plan/b", { kind: "link", to: "/etc" });
      return answer;
    };
    world.tree.set(
      "/home/me/in.corvanta",
      {
        kind: "file",
        bytes: new TextEncoder().encode(
          JSON.stringify(bundle({ nodes: [node(1), node(2)], files: [entry(1, "/c/b/x.txt", "x"), entry(2, "/c/a.txt", "a")] })),
        ),
      },
    );
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    await importProjectBundle(world.ports);
    expect(world.alerts).toEqual([]);
    expect(world.tree.get("/home/me/out/Plan/b")).toEqual({ kind: "link", to: "/etc" });
    expect(callsNamed(world, "addNodes")[0][1].map((input: { path: string }) => input.path)).toEqual(["/home/me/out/Plan/a.txt"]);
  });

  it.each([
    ["a folder", { isDir: true }, { kind: "dir" }],
    ["a missing file", { contentBase64: null }, { kind: "file", bytes: new Uint8Array(0) }],
    ["an empty file", { contentBase64: "" }, { kind: "file", bytes: new Uint8Array(0) }],
  ])("restores %s without content", async (_, more, restoredEntry) => {
    const world = await importBundle(bundle({ nodes: [node(1), node(2)], files: [entry(1, "/c/a", null, more), entry(2, "/c/z", "z")] }));
    expect(world.tree.get("/home/me/out/Plan/a")).toEqual(restoredEntry);
  });

  it("accepts every null the export writes and sends nothing for it", async () => {
    const world = await importBundle(
      bundle({
        project: { description: null, notes: null, zoom: null, pan: null, gridVisible: null },
        nodes: [node(1, { displayName: null, notes: null, tags: null })],
        files: [entry(1, "/c/a.txt", null, { size: null, modifiedAt: null })],
      }),
    );
    expect(world.alerts).toEqual([]);
    expect(world.projects[0]).toMatchObject({ name: "Plan", description: null });
    expect(callsNamed(world, "updateProjectNotes")).toEqual([]);
    expect(callsNamed(world, "updateViewport")).toEqual([]);
    expect(callsNamed(world, "showViewport")).toEqual([]);
    expect(callsNamed(world, "updateNodeNotesTags")).toEqual([]);
    expect(callsNamed(world, "addNodes")[0][1]).toEqual([{ path: "/home/me/out/Plan/c/a.txt", posX: 10, posY: 20 }]);
  });

  it("keeps the grid visible when the bundle does not say", async () => {
    const world = await importBundle(bundle({ project: { gridVisible: undefined } }));
    expect(callsNamed(world, "updateViewport")[0][1]).toEqual({ zoom: 1.5, pan: { x: 10, y: -20 }, gridVisible: true });
  });

  it("goes on when one node's notes or one relationship fails", async () => {
    const world = await importBundle(
      bundle({ nodes: [node(1, { notes: "n" }), node(2)], relationships: [relationship(3, 1, 2)], files: [entry(1, "/c/a", "a"), entry(2, "/c/b", "b")] }),
      { failCommand: { updateNodeNotesTags: "locked", createRelationship: "locked" } },
    );
    expect(world.alerts).toEqual([]);
    expect(world.calls.slice(-2).map(([call]) => call)).toEqual(["loadNodes", "loadRelationships"]);
  });

  it.each([
    ["the project creation", { createProject: "disk full" }, "disk full", 0],
    ["adding the nodes", { addNodes: "no such project" }, "no such project", 1],
    ["reloading the nodes", { loadNodes: "locked" }, "locked", 1],
    ["reloading the relationships", { loadRelationships: "locked" }, "locked", 1],
    ["reloading both, the nodes' reason", { loadNodes: "nodes locked", loadRelationships: "relationships locked" }, "nodes locked", 1],
  ])("shows the reason when %s fails", async (_, failCommand, reason, projects) => {
    const world = await importBundle(bundle({ nodes: [node(1)], files: [entry(1, "/c/a", "a")] }), { failCommand });
    expect(world.alerts).toEqual([`Import failed. Please check the file and try again.\n${reason}`]);
    expect(world.projects).toHaveLength(projects);
    expect(world.busy).toEqual([true, false]);
  });

  it("asks for the node and relationship lists at once, last of all", async () => {
    const world = fakeWorld({
      answers: ["/home/me/in.corvanta", "/home/me/out"],
      folders: ["/home/me/out"],
      files: { "/home/me/in.corvanta": JSON.stringify(bundle({ nodes: [node(1)], files: [entry(1, "/c/a", "a")] })) },
    });
    const { loadNodes } = world.ports;
    let nodesAnswered = false;
    world.ports.loadNodes = async (projectId) => {
      await loadNodes(projectId);
      await new Promise((resolve) => setTimeout(resolve, 5));
      nodesAnswered = true;
    };
    const { loadRelationships } = world.ports;
    let askedBeforeNodes = false;
    world.ports.loadRelationships = async (projectId) => {
      askedBeforeNodes = !nodesAnswered;
      return loadRelationships(projectId);
    };
    await importProjectBundle(world.ports);
    expect(world.alerts).toEqual([]);
    expect(askedBeforeNodes).toBe(true);
    expect(nodesAnswered).toBe(true);
    expect(world.calls.slice(-2).map(([call]) => call)).toEqual(["loadNodes", "loadRelationships"]);
    expect(world.busy).toEqual([true, false]);
  });

  it("writes up to eight files at once and ends as writing them in order does", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const ids = Array.from({ length: 20 }, (_, index) => index + 1);
    const text = JSON.stringify(
      bundle({ nodes: ids.map((id) => node(id)), files: ids.map((id) => entry(id, `/c/d${id % 3}/f${id}`, `text ${id}`)) }),
    );
    const world = fakeWorld({ answers: ["/home/me/in.corvanta", "/home/me/out"], folders: ["/home/me/out"], files: { "/home/me/in.corvanta": text } });
    const write = world.ports.writeFile;
    let writing = 0;
    let most = 0;
    world.ports.writeFile = async (...args) => {
      most = Math.max(most, ++writing);
      await new Promise((resolve) => setTimeout(resolve, 5));
      writing--;
      return write(...args);
    };
    await importProjectBundle(world.ports);
    expect(world.alerts).toEqual([]);
    expect(most).toBe(8);
    expect(ids.map((id) => world.fileText(`/home/me/out/Plan/d${id % 3}/f${id}`))).toEqual(ids.map((id) => `text ${id}`));
    expect(world.nodes.map((card) => card.filePath).sort()).toEqual(ids.map((id) => `/home/me/out/Plan/d${id % 3}/f${id}`).sort());
  });

  it("writes large files fewer at a time, and one larger than the limit alone", async () => {
    const mib = 1024 * 1024;
    const sizes = [3, 3, 9].map((size) => size * mib);
    const ids = sizes.map((_, index) => index + 1);
    const text = JSON.stringify(
      bundle({ nodes: ids.map((id) => node(id)), files: ids.map((id) => entry(id, `/c/f${id}`, String(id % 10).repeat(sizes[id - 1]))) }),
    );
    const world = fakeWorld({ answers: ["/home/me/in.corvanta", "/home/me/out"], folders: ["/home/me/out"], files: { "/home/me/in.corvanta": text } });
    const write = world.ports.writeFile;
    const writing: number[] = [];
    let most = 0;
    let mostBytes = 0;
    world.ports.writeFile = async (path, bytes, options) => {
      writing.push(bytes.length);
      most = Math.max(most, writing.length);
      mostBytes = Math.max(mostBytes, writing.reduce((sum, size) => sum + size, 0));
      await new Promise((resolve) => setTimeout(resolve, 5));
      writing.splice(writing.indexOf(bytes.length), 1);
      return write(path, bytes, options);
    };
    await importProjectBundle(world.ports);
    expect(world.alerts).toEqual([]);
    expect(most).toBe(2);
    expect(mostBytes).toBe(9 * mib);
    const intact = ids.filter((id) => world.fileText(`/home/me/out/Plan/f${id}`) === String(id % 10).repeat(sizes[id - 1]));
    expect(intact).toEqual(ids);
  });

  it("stops when a file cannot be written, with the native reason", async () => {
    const world = await importBundle(
      bundle({ nodes: [node(1), node(2), node(3)], files: [entry(1, "/c/a", "a"), entry(2, "/c/a/b", "b"), entry(3, "/d/x", "x")] }),
    );
    expect(world.alerts).toEqual(["Import failed. Please check the file and try again.\nFailed to create directory /home/me/out/Plan/c/a: File exists"]);
    expect(world.projects).toEqual([]);
  });

  it.each([
    ["the file dialog is cancelled", [null]],
    ["the folder dialog is cancelled", ["/home/me/in.corvanta", null]],
    ["two files come back", [["/a", "/b"]]],
    ["two folders come back", ["/home/me/in.corvanta", ["/a", "/b"]]],
  ])("does nothing at all when %s", async (_, answers) => {
    const world = await importBundle(bundle({ nodes: [node(1)], files: [entry(1, "/c/a", "a")] }), { answers });
    expect(world.calls.map(([call]) => call).filter((call) => call !== "openDialog")).toEqual([]);
    expect(world.alerts).toEqual([]);
    expect(world.busy).toEqual([]);
  });

  it("asks for the file, then for the folder", async () => {
    const world = await importBundle(bundle());
    expect(callsNamed(world, "openDialog")).toEqual([
      [{ filters: [{ name: "Corvanta Project", extensions: ["corvanta", "json"] }], multiple: false }],
      [{ directory: true, multiple: false, title: "Choose a folder to restore project files into" }],
    ]);
  });
});

const good = () => bundle({ nodes: [node(1)], relationships: [relationship(2, 1, 1)], files: [entry(1, "/c/a", "a")] });
const withMember = (change: (value: ReturnType<typeof good>) => void) => {
  const value = good();
  change(value);
  return JSON.stringify(value);
};

describe("a project file that is refused", () => {
  it.each([
    ["not JSON", "{ nope", /^Import failed\. Please check the file and try again\.\n.+/],
    ["an empty file", "", /\n.+/],
    ["a JSON list", "[]", /\nInvalid project export$/],
    ["JSON null", "null", /\nInvalid project export$/],
    ["no project", withMember((v) => delete (v as Partial<typeof v>).project), /\nInvalid project export$/],
    ["no files", withMember((v) => delete (v as Partial<typeof v>).files), /\nInvalid project export$/],
    ["nodes null", withMember((v) => Object.assign(v, { nodes: null })), /\nInvalid project export$/],
    ["relationships false", withMember((v) => Object.assign(v, { relationships: false })), /\nInvalid project export$/],
    ["files 0", withMember((v) => Object.assign(v, { files: 0 })), /\nInvalid project export$/],
    ["project the empty text", withMember((v) => Object.assign(v, { project: "" })), /\nInvalid project export$/],
    ["project a text", withMember((v) => Object.assign(v, { project: "Plan" })), /\nInvalid project export: project must be an object$/],
    ["nodes an object", withMember((v) => Object.assign(v, { nodes: { 0: node(1) } })), /nodes must be a list$/],
    ["files a text", withMember((v) => Object.assign(v, { files: "a" })), /files must be a list$/],
    ["a node that is a number", withMember((v) => v.nodes.push(5 as unknown as Item)), /nodes\[1\] must be an object$/],
    ["a node id as text", withMember((v) => Object.assign(v.nodes[0], { id: "1" })), /nodes\[0\]\.id must be a number$/],
    ["a node without a position", withMember((v) => delete v.nodes[0].posX), /nodes\[0\]\.posX must be a number$/],
    ["node tags as a list", withMember((v) => Object.assign(v.nodes[0], { tags: ["a"] })), /nodes\[0\]\.tags must be a text$/],
    ["a project name as a number", withMember((v) => Object.assign(v.project, { name: 5 })), /project\.name must be a text$/],
    ["a zoom as text", withMember((v) => Object.assign(v.project, { zoom: "2" })), /project\.zoom must be a number$/],
    ["a pan without y", withMember((v) => Object.assign(v.project, { pan: { x: 1 } })), /project\.pan\.y must be a number$/],
    ["a grid flag as text", withMember((v) => Object.assign(v.project, { gridVisible: "yes" })), /project\.gridVisible must be true or false$/],
    ["a relationship end as text", withMember((v) => Object.assign(v.relationships[0], { sourceId: "1" })), /relationships\[0\]\.sourceId must be a number$/],
    ["a bidirectional flag as a number", withMember((v) => Object.assign(v.relationships[0], { bidirectional: 1 })), /bidirectional must be true or false$/],
    ["a label as a number", withMember((v) => Object.assign(v.relationships[0], { type: 3 })), /relationships\[0\]\.type must be a text$/],
    ["an entry path as a list", withMember((v) => Object.assign(v.files[0], { path: ["/a"] })), /files\[0\]\.path must be a text$/],
    ["an isDir as text", withMember((v) => Object.assign(v.files[0], { isDir: "false" })), /files\[0\]\.isDir must be true or false$/],
    ["content as a number", withMember((v) => Object.assign(v.files[0], { contentBase64: 12 })), /files\[0\]\.contentBase64 must be a text$/],
    ["content that is not base64", withMember((v) => v.files.push(entry(1, "/c/b", null, { contentBase64: "@@@@" }))), /files\[1\]\.contentBase64 is not valid base64$/],
    ["content without padding", withMember((v) => Object.assign(v.files[0], { contentBase64: "YQ" })), /files\[0\]\.contentBase64 is not valid base64$/],
  ])("%s: shows the reason and writes nothing", async (_, text, alert) => {
    const world = await importText(text);
    expect(world.alerts).toHaveLength(1);
    expect(world.alerts[0]).toMatch(alert);
    expect(world.calls.map(([call]) => call).filter((call) => call !== "openDialog")).toEqual([]);
    expect(world.projects).toEqual([]);
    expect(world.busy).toEqual([true, false]);
  });

  it("refuses a bad entry even after good ones, before writing any of them", async () => {
    const value = bundle({ nodes: [node(1), node(2)], files: [entry(1, "/c/a", "a"), entry(2, "/c/b", null, { contentBase64: "%%%%" })] });
    const world = await importBundle(value);
    expect(world.alerts[0]).toMatch(/files\[1\]\.contentBase64 is not valid base64$/);
    expect(callsNamed(world, "mkdir")).toEqual([]);
    expect(callsNamed(world, "writeFile")).toEqual([]);
  });
});
