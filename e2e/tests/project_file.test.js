// The project file with the real application: export through the dialog and the native save
// chooser, import through the native open and folder choosers (real keys throughout), and
// the import's refusals of hostile files, read back from the disk, the database and the map.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHash, randomBytes } from "node:crypto";
import { existsSync, lstatSync, mkdirSync, readFileSync, readdirSync, readlinkSync, symlinkSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { SETTLE_MS, mapView, ok, reloadMap, sleep, startOnMap, waitFor } from "../support/app.js";
import { acceptChooser, cancelChooser, choosePath, dismissMessage } from "../support/file_chooser.js";
import { recordAlerts } from "../support/page_input.js";
import { clickElement, clickMenuItem, openMenu, waitForMenuClosed } from "../support/topbar.js";

const OPEN_TITLE = "Open";
const FOLDER_TITLE = "Choose a folder to restore project files into";
const EXPORT_BUTTON = `() => [...document.querySelectorAll("[role=dialog] button")].find((b) => b.textContent === "Export Project")`;
const DIALOG_BUTTON = `(text) => [...document.querySelectorAll("[role=dialog] button")].find((b) => b.textContent === text)`;

const digest = (bytes) => createHash("sha256").update(bytes).digest("hex");

/** Every entry under the folder: a file's digest, a link's target, or "dir". */
function readTree(root) {
  const tree = new Map();
  const walk = (path) => {
    const stat = lstatSync(path);
    const key = relative(root, path) || ".";
    if (stat.isSymbolicLink()) tree.set(key, `link:${readlinkSync(path)}`);
    else if (stat.isDirectory()) {
      tree.set(key, "dir");
      for (const name of readdirSync(path)) walk(join(path, name));
    } else tree.set(key, digest(readFileSync(path)));
  };
  walk(root);
  return tree;
}

/** What changed between two readings: entries added, and entries changed or gone. */
function treeChanges(before, after) {
  const added = [...after.keys()].filter((key) => !before.has(key)).sort();
  const altered = [...before.keys()].filter((key) => after.get(key) !== before.get(key)).sort();
  return { added, altered };
}

const pageState = (app) =>
  app.script(`const t = window.__corvantaTest, p = t.useProjectStore.getState(), d = t.useDialogStore.getState();
    const current = p.projects.find((project) => project.id === p.currentProjectId);
    return { current: current ? current.name : null, currentId: p.currentProjectId, projects: p.projects.length,
      cards: t.useNodeStore.getState().nodes.length, exportBusy: d.exportBusy, importBusy: d.importBusy,
      dialogs: document.querySelectorAll("[role=dialog]").length };`);

async function menuItem(app, item) {
  await openMenu(app, "File");
  await clickMenuItem(app, item);
  await waitForMenuClosed(app);
}

/** Starts an import of the file into the folder, as the user does it through the two choosers. */
async function importThrough(app, file, folder) {
  await menuItem(app, "Import ProjectCtrl+Shift+I");
  await choosePath(OPEN_TITLE, file);
  await choosePath(FOLDER_TITLE, folder);
}

/** Waits until the import has made a new current project with its cards and has ended. */
const importedProject = (app, previousId, cards, what) =>
  waitFor(
    async () => {
      const now = await pageState(app);
      return now.currentId !== previousId && now.cards === cards && !now.importBusy && now;
    },
    `${what}: no new current project with ${cards} cards`,
    { tries: 300 },
  );

test("a project file round trip brings back the cards, relationships, viewport and every file byte for byte", async () => {
  const app = await startOnMap();
  try {
    const source = join(app.home, "Case");
    mkdirSync(join(source, "b"), { recursive: true });
    mkdirSync(join(source, "folder"));
    const files = {
      "a.pdf": randomBytes(300_000),
      "b/c.txt": Buffer.from("ünïcode text\n"),
      "empty.txt": Buffer.alloc(0),
    };
    for (const [name, bytes] of Object.entries(files)) writeFileSync(join(source, name), bytes);
    // Set-up: the project as a user would have built it, through the commands.
    const added = await ok(
      app.command("add_nodes", {
        payload: {
          projectId: app.projectId,
          nodes: [
            { path: join(source, "a.pdf"), posX: 100.5, posY: 40 },
            { path: join(source, "b/c.txt"), posX: 420, posY: -60.25 },
            { path: join(source, "empty.txt"), posX: 0, posY: 300 },
            { path: join(source, "folder"), posX: 700, posY: 220 },
          ],
        },
      }),
    );
    const [a, c, empty, folder] = added;
    await ok(app.command("rename_node", { id: a.id, displayName: "Alpha" }));
    await ok(app.command("update_node_notes_tags", { id: a.id, notes: "note of A", tags: "x, y" }));
    await ok(app.command("update_node_notes_tags", { id: c.id, tags: "only tags" }));
    const shape = { controlX: 12, controlY: -7.5, startDx: 1.5, startDy: -2, endDx: 3, endDy: 4.25 };
    await ok(app.command("create_relationship", { projectId: app.projectId, sourceId: a.id, targetId: c.id, type: "cites", bidirectional: false, ...shape }));
    await ok(app.command("create_relationship", { projectId: app.projectId, sourceId: folder.id, targetId: empty.id, type: "", bidirectional: true, controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0 }));
    await ok(app.command("update_project_notes", { id: app.projectId, notes: "project notes ✓" }));
    await ok(app.command("update_project_viewport", { payload: { id: app.projectId, zoom: 1.25, panX: 33.5, panY: -12, gridVisible: false } }));
    await reloadMap(app);
    const alerts = await recordAlerts(app);

    // Export: the File menu, the dialog's button, and the save chooser's suggestion.
    await menuItem(app, "Export ProjectCtrl+Shift+E");
    await waitFor(async () => (await pageState(app)).dialogs === 1, "the export dialog did not open");
    await clickElement(app, EXPORT_BUTTON);
    await acceptChooser("Save");
    const exported = join(app.home, "Downloads", "Case.corvanta");
    await waitFor(async () => existsSync(exported) && !(await pageState(app)).exportBusy, "the project file was not written");
    const text = readFileSync(exported, "utf8");
    assert.ok(text.startsWith('{\n  "version": 1,\n  "exportedAt": '), text.slice(0, 60));
    assert.ok(text.endsWith("}"), "the file ends with a line break");
    // Written natively, the file is still the very text the page's JSON.stringify makes of the bundle.
    const answered = await ok(app.command("export_project_bundle", { projectId: app.projectId, includeLabels: true, includeTags: true, includeNotes: true }));
    assert.equal(text, JSON.stringify({ ...answered, exportedAt: JSON.parse(text).exportedAt }, null, 2));

    const originalNodes = await ok(app.command("list_nodes", { projectId: app.projectId }));
    const originalRelationships = await ok(app.command("list_relationships", { projectId: app.projectId }));
    const restore = join(app.home, "restore");
    mkdirSync(restore);

    for (const name of ["Case (Imported)", "Case (Imported 2)"]) {
      const previous = await pageState(app);
      await importThrough(app, exported, restore);
      const state = await importedProject(app, previous.currentId, 4, name);
      assert.equal(state.current, name);
      const projects = await ok(app.command("list_projects"));
      const project = projects.find((candidate) => candidate.id === state.currentId);
      assert.deepEqual(
        { zoom: project.zoom, pan: project.pan, gridVisible: project.gridVisible, notes: project.notes },
        { zoom: 1.25, pan: { x: 33.5, y: -12 }, gridVisible: false, notes: "project notes ✓" },
      );
      await sleep(SETTLE_MS);
      const shown = await mapView(app);
      assert.deepEqual([shown.zoom, shown.panX, shown.panY, shown.grid], [1.25, 33.5, -12, false]);

      // Files under the common prefix come back relative to it, in a folder named after the project.
      const target = join(restore, name);
      const restoredPath = (path) => join(target, relative(source, path));
      const nodes = await ok(app.command("list_nodes", { projectId: project.id }));
      const byPath = new Map(nodes.map((node) => [node.filePath, node]));
      const twin = new Map();
      for (const original of originalNodes) {
        const copy = byPath.get(restoredPath(original.filePath));
        assert.ok(copy, `no card for ${original.filePath}`);
        assert.notEqual(copy.id, original.id);
        const facts = (node) => ({ posX: node.posX, posY: node.posY, displayName: node.displayName, notes: node.notes, tags: node.tags, fileName: node.fileName });
        assert.deepEqual(facts(copy), facts(original));
        twin.set(original.id, copy.id);
      }
      for (const [name, bytes] of Object.entries(files)) assert.ok(readFileSync(join(target, name)).equals(bytes), `${name} differs`);
      assert.ok(lstatSync(join(target, "folder")).isDirectory());
      assert.deepEqual(readdirSync(join(target, "folder")), []);

      const relationships = await ok(app.command("list_relationships", { projectId: project.id }));
      const facts = (relationship, ids) => ({
        ends: [ids(relationship.sourceId), ids(relationship.targetId)],
        type: relationship.type, bidirectional: relationship.bidirectional,
        geometry: [relationship.controlX, relationship.controlY, relationship.startDx, relationship.startDy, relationship.endDx, relationship.endDy],
      });
      assert.deepEqual(
        relationships.map((relationship) => facts(relationship, (id) => id)),
        originalRelationships.map((relationship) => facts(relationship, (id) => twin.get(id))),
      );
    }
    assert.deepEqual(await alerts(), []);
  } finally {
    await app.close();
  }
});

test("cancelling a save or an open chooser writes nothing and shows nothing", async () => {
  const app = await startOnMap();
  try {
    const file = join(app.home, "x.txt");
    writeFileSync(file, "x");
    await ok(app.command("add_nodes", { payload: { projectId: app.projectId, nodes: [{ path: file, posX: 0, posY: 0 }] } }));
    await reloadMap(app);
    const alerts = await recordAlerts(app);
    const exported = join(app.home, "Downloads", "Case.corvanta");
    writeFileSync(join(app.home, "in.corvanta"), "{}");
    const before = readTree(app.home);

    await menuItem(app, "Export ProjectCtrl+Shift+E");
    await waitFor(async () => (await pageState(app)).dialogs === 1, "the export dialog did not open");
    await clickElement(app, DIALOG_BUTTON, "Cancel");
    await waitFor(async () => (await pageState(app)).dialogs === 0, "Cancel did not close the dialog");

    await menuItem(app, "Export ProjectCtrl+Shift+E");
    await waitFor(async () => (await pageState(app)).dialogs === 1, "the export dialog did not open");
    await clickElement(app, EXPORT_BUTTON);
    await cancelChooser("Save");
    await waitFor(async () => !(await pageState(app)).exportBusy, "processing did not end");

    await menuItem(app, "Import ProjectCtrl+Shift+I");
    await cancelChooser(OPEN_TITLE);
    await menuItem(app, "Import ProjectCtrl+Shift+I");
    await choosePath(OPEN_TITLE, join(app.home, "in.corvanta"));
    await cancelChooser(FOLDER_TITLE);
    await sleep(1000);

    assert.equal(existsSync(exported), false);
    assert.deepEqual(treeChanges(before, readTree(app.home)), { added: [], altered: [] });
    const state = await pageState(app);
    assert.deepEqual([state.current, state.projects, state.exportBusy, state.importBusy, state.dialogs], ["Case", 1, false, false, 0]);
    assert.deepEqual(await alerts(), []);
  } finally {
    await app.close();
  }
});

/** A project file's text as the export writes it, from a few entries. */
function projectFile({ name, entries, extra = {} }) {
  const nodes = entries.map((entry, index) => ({
    id: index + 1, displayName: null, fileName: entry.path.split("/").pop(), filePath: entry.path, fileType: null,
    fileSize: null, modifiedAt: null, parentFolder: null, generatedTag: null, posX: index * 250, posY: 0, rotation: 0,
    createdAt: 1, updatedAt: 1, notes: null, tags: null, missing: false,
  }));
  const files = entries.map((entry, index) => ({
    nodeId: index + 1, path: entry.path, fileName: entry.path.split("/").pop(), isDir: false, size: null,
    modifiedAt: null, contentBase64: entry.base64 ?? Buffer.from(entry.text ?? "").toString("base64"), missing: false,
  }));
  const project = { name, description: null, notes: null, zoom: 1, pan: { x: 0, y: 0 }, gridVisible: true, createdAt: 1, updatedAt: 1 };
  return JSON.stringify({ version: 1, exportedAt: 1, project, nodes, relationships: [], files, ...extra }, null, 2);
}

// name, the file's text, what stands in the chosen folder before, the folder the import
// must create (null: none, the file is refused) and the cards it restores, or the alert.
const HOSTILE = [
  {
    name: "an entry that climbs out with ..",
    text: projectFile({ name: "Dots", entries: [{ path: "/src/a.txt", text: "a" }, { path: "/src/../../../../../../../corvanta-escape.txt", text: "evil" }] }),
    target: "Dots", restored: ["a.txt"], cards: 1,
  },
  {
    name: "an absolute path outside the others",
    text: projectFile({ name: "Absolute", entries: [{ path: "/src/a.txt", text: "a" }, { path: "/etc/corvanta-evil.conf", text: "evil" }] }),
    target: "Absolute", restored: ["src", "src/a.txt", "etc", "etc/corvanta-evil.conf"], cards: 2,
  },
  {
    name: "a project named ..",
    text: projectFile({ name: "..", entries: [{ path: "/src/a.txt", text: "a" }, { path: "/src/b.txt", text: "b" }] }),
    target: "Imported Project", restored: ["a.txt", "b.txt"], cards: 2,
  },
  {
    name: "a symbolic link planted where the target folder goes",
    text: projectFile({ name: "Linked", entries: [{ path: "/src/a.txt", text: "a" }, { path: "/src/b.txt", text: "b" }] }),
    plant: (land, outside) => symlinkSync(outside, join(land, "Linked")),
    target: "Linked (2)", restored: ["a.txt", "b.txt"], cards: 2,
  },
  {
    name: "a target folder that already exists",
    text: projectFile({ name: "Taken", entries: [{ path: "/src/a.txt", text: "new" }, { path: "/src/b.txt", text: "b" }] }),
    plant: (land) => {
      mkdirSync(join(land, "Taken"));
      writeFileSync(join(land, "Taken", "a.txt"), "mine");
    },
    target: "Taken (2)", restored: ["a.txt", "b.txt"], cards: 2,
  },
  {
    name: "a bad base64 content",
    text: projectFile({ name: "Bad", entries: [{ path: "/src/a.txt", text: "a" }, { path: "/src/b.txt", base64: "not base64!" }] }),
    target: null, alert: /\nInvalid project export: files\[1\]\.contentBase64 is not valid base64$/,
  },
  {
    name: "nodes that are not a list",
    text: projectFile({ name: "Bad", entries: [{ path: "/src/a.txt", text: "a" }], extra: { nodes: { 1: "a" } } }),
    target: null, alert: /\nInvalid project export: nodes must be a list$/,
  },
  {
    name: "a position given as text",
    text: projectFile({ name: "Bad", entries: [{ path: "/src/a.txt", text: "a" }] }).replace('"posX": 0', '"posX": "0"'),
    target: null, alert: /\nInvalid project export: nodes\[0\]\.posX must be a number$/,
  },
  {
    name: "a missing member",
    text: projectFile({ name: "Bad", entries: [], extra: { files: undefined } }),
    target: null, alert: /\nInvalid project export$/,
  },
  { name: "a file that is not JSON", text: "{ this is not", target: null, alert: /^Import failed\. Please check the file and try again\.\n\S/ },
];

test("a hostile project file writes nothing outside its own new folder, changes nothing, and a bad one makes no project", async () => {
  const app = await startOnMap();
  try {
    const main = await app.xwindow();
    const outside = join(app.root, "outside");
    mkdirSync(outside);
    writeFileSync(join(outside, "keep.txt"), "outside");
    const alerts = await recordAlerts(app);
    for (const [index, row] of HOSTILE.entries()) {
      const land = join(app.home, `land-${index}`);
      mkdirSync(land);
      row.plant?.(land, outside);
      const file = join(app.home, `hostile-${index}.corvanta`);
      writeFileSync(file, row.text);
      const before = { home: readTree(app.home), outside: readTree(outside) };
      const projectsBefore = (await ok(app.command("list_projects"))).length;
      const alertsBefore = (await alerts()).length;
      const previous = await pageState(app);

      await importThrough(app, file, land);
      if (row.alert) {
        await waitFor(async () => (await alerts()).length > alertsBefore, `${row.name}: no alert`);
        await dismissMessage(main);
        await waitFor(async () => !(await pageState(app)).importBusy, `${row.name}: the import did not end`);
      } else {
        await importedProject(app, previous.currentId, row.cards, row.name);
      }

      const changes = treeChanges(before.home, readTree(app.home));
      const expectedAdded = row.target === null ? [] : [row.target, ...row.restored.map((entry) => join(row.target, entry))].map((entry) => relative(app.home, join(land, entry)));
      assert.deepEqual(changes, { added: expectedAdded.sort(), altered: [] }, row.name);
      assert.deepEqual(treeChanges(before.outside, readTree(outside)), { added: [], altered: [] }, `${row.name}: outside changed`);
      for (let up = app.root; up !== dirname(up); up = dirname(up)) assert.equal(existsSync(join(up, "corvanta-escape.txt")), false, up);

      const projects = await ok(app.command("list_projects"));
      const newAlerts = (await alerts()).slice(alertsBefore);
      if (row.alert) {
        assert.equal(projects.length, projectsBefore, `${row.name}: a project was made`);
        assert.equal(newAlerts.length, 1, row.name);
        assert.match(newAlerts[0], /^Import failed\. Please check the file and try again\.\n/);
        assert.match(newAlerts[0], row.alert);
      } else {
        assert.equal(projects.length, projectsBefore + 1, row.name);
        assert.deepEqual(newAlerts, [], row.name);
        const nodes = await ok(app.command("list_nodes", { projectId: (await pageState(app)).currentId }));
        for (const node of nodes) assert.ok(node.filePath.startsWith(join(land, row.target) + "/"), `${row.name}: ${node.filePath}`);
      }
    }
  } finally {
    await app.close();
  }
});
