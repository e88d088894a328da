// The map exports in the real application: the options dialog opened from the top bar, its
// Export button pressed with the real pointer, the native save dialog answered with real
// keys, and the written files read back with a PNG decoder, the web view's XML parser and
// poppler's pdfinfo and pdftotext.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { ok, reloadMap, sleep, startOnMap, waitFor } from "../support/app.js";
import { clickOn, recordAlerts } from "../support/page_input.js";
import { decodePng } from "../support/png.js";
import { clickMenuItem, openMenu, waitForMenuClosed } from "../support/topbar.js";

const run = promisify(execFile);

const ITEMS = { pdf: "PDFCtrl+Shift+P", report: "PDF ReportCtrl+Alt+P", png: "PNGCtrl+Shift+N", svg: "SVGCtrl+Shift+V" };
const TITLES = { pdf: "Export as PDF", report: "Export PDF Report", png: "Export as PNG", svg: "Export as SVG" };

const downloads = (app) => join(app.home, "Downloads");

/** Makes the files and places their cards where the test says, then shows them on the map. */
async function seedMap(app, cards) {
  for (const card of cards) writeFileSync(join(app.home, card.name), "x");
  const nodes = await ok(
    app.command("add_nodes", {
      payload: {
        projectId: app.projectId,
        nodes: cards.map((card) => ({ path: join(app.home, card.name), posX: card.x, posY: card.y, notes: card.notes ?? null })),
      },
    }),
  );
  await reloadMap(app);
  return nodes;
}

async function link(app, source, target, type) {
  await ok(
    app.command("create_relationship", {
      projectId: app.projectId, sourceId: source.id, targetId: target.id, type, bidirectional: false,
      controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0,
    }),
  );
}

/** The capture box as the canvas draws it: every card and the map origin. */
function captureSize(nodes, scale, padding) {
  const minX = Math.min(0, ...nodes.map((n) => n.posX));
  const minY = Math.min(0, ...nodes.map((n) => n.posY));
  const maxX = Math.max(200, ...nodes.map((n) => n.posX + 200));
  const maxY = Math.max(80, ...nodes.map((n) => n.posY + 80));
  return [(maxX - minX) * scale + 2 * padding, (maxY - minY) * scale + 2 * padding];
}

/** Picture pixels that are ink (dark) within a box of map units, at the capture's scale. */
function inkIn(picture, box, scale, padding) {
  let ink = 0;
  for (let y = box.top; y <= box.bottom; y += 1 / scale) {
    for (let x = box.left; x <= box.right; x += 1 / scale) {
      const [r, g, b] = picture.pixel(Math.round(x * scale + padding), Math.round(y * scale + padding));
      if (r + g + b < 300) ink++;
    }
  }
  return ink;
}

const dialogTitle = (app) =>
  app.script("const h = document.querySelector('[data-testid=export-options-dialog] h2'); return h ? h.textContent : null;");
const busy = (app) => app.script("return !!document.querySelector('[data-testid=busy-overlay]')");

/** Answers the native save dialog with key presses. */
async function answerSave(keys) {
  const { stdout } = await run("xdotool", ["search", "--sync", "--onlyvisible", "--name", "^Save$"]);
  const id = stdout.trim().split("\n").pop();
  await run("xdotool", ["windowactivate", "--sync", id]);
  await sleep(300); // the chooser settles its initial selection
  for (const key of keys) await run("xdotool", ["key", key]);
}

/** Chooses the File menu's item, presses Export and answers the save dialog. */
async function exportThrough(app, kind, saveKeys = ["Return"]) {
  await openMenu(app, "File");
  await clickMenuItem(app, ITEMS[kind]);
  await waitForMenuClosed(app);
  assert.equal(await waitFor(() => dialogTitle(app), "no options dialog"), TITLES[kind]);
  await clickOn(app, "[data-testid=export-options-dialog] button", { text: "Export" });
  await answerSave(saveKeys);
  await waitFor(async () => !(await busy(app)), "the export did not finish", { tries: 300 });
}

async function pdfInfo(file) {
  const { stdout } = await run("pdfinfo", [file]);
  const pages = Number(stdout.match(/^Pages:\s+(\d+)/m)[1]);
  const [, width, height] = stdout.match(/^Page size:\s+([\d.]+) x ([\d.]+) pts/m).map(Number);
  return { pages, width, height };
}

/** Each page's text lines as laid out (a label and its value share a line), blank lines left out. */
async function pdfPages(file) {
  const { stdout } = await run("pdftotext", ["-layout", file, "-"]);
  return stdout.split("\f").slice(0, -1).map((page) => page.split("\n").map((line) => line.trim()).filter(Boolean));
}

test("PNG, SVG and PDF of a small map hold the capture; a cancelled save writes and shows nothing", async () => {
  const app = await startOnMap();
  try {
    const [a, b] = await seedMap(app, [
      { name: "a.txt", x: 100, y: 100 },
      { name: "b.txt", x: 400, y: 300 },
    ]);
    const nodes = [a, b];
    await link(app, a, b, "Exhibit");
    await reloadMap(app);
    const alerts = await recordAlerts(app);

    await exportThrough(app, "png");
    const png = readFileSync(join(downloads(app), "Case.png"));
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const picture = decodePng(png);
    assert.deepEqual([picture.width, picture.height], captureSize(nodes, 2, 60));
    // What the map draws is in the picture, where the map has it: each card's header in its
    // light blue, its name in ink, the relationship's label between them, and plain
    // background where nothing is.
    const at = (x, y) => picture.pixel(x * 2 + 60, y * 2 + 60).slice(0, 3);
    for (const node of nodes) {
      assert.deepEqual(at(node.posX + 100, node.posY + 12), [0xe0, 0xf2, 0xfe], `card ${node.fileName}'s header`);
      const name = { left: node.posX + 12, right: node.posX + 70, top: node.posY + 34, bottom: node.posY + 50 };
      assert.ok(inkIn(picture, name, 2, 60) > 20, `card ${node.fileName}'s name is drawn`);
    }
    assert.ok(inkIn(picture, { left: 330, right: 370, top: 232, bottom: 248 }, 2, 60) > 20, "the label is drawn");
    assert.equal(inkIn(picture, { left: 0, right: 60, top: 200, bottom: 260 }, 2, 60), 0, "nothing is drawn where nothing is");

    await exportThrough(app, "svg");
    const svg = readFileSync(join(downloads(app), "Case.svg"), "utf8");
    const parsed = await app.script(
      `const doc = new DOMParser().parseFromString(arguments[0], "image/svg+xml");
       const root = doc.documentElement;
       return { error: doc.getElementsByTagName("parsererror").length, name: root.localName, ns: root.namespaceURI,
         width: Number(root.getAttribute("width")), height: Number(root.getAttribute("height")),
         images: [...doc.getElementsByTagNameNS("http://www.w3.org/2000/svg", "image")].map((i) => i.getAttribute("href")),
         children: root.children.length };`,
      svg,
    );
    assert.deepEqual(
      { ...parsed, images: parsed.images.length },
      { error: 0, name: "svg", ns: "http://www.w3.org/2000/svg", width: captureSize(nodes, 1, 60)[0],
        height: captureSize(nodes, 1, 60)[1], images: 1, children: 1 },
    );
    const embedded = decodePng(Buffer.from(parsed.images[0].replace(/^data:image\/png;base64,/, ""), "base64"));
    assert.deepEqual([embedded.width, embedded.height], captureSize(nodes, 1, 60));

    await exportThrough(app, "pdf");
    const [width, height] = captureSize(nodes, 2, 60);
    assert.deepEqual(await pdfInfo(join(downloads(app), "Case.pdf")), { pages: 1, width: width + 48, height: height + 48 });

    const before = readdirSync(downloads(app)).sort();
    await exportThrough(app, "png", ["Escape"]);
    await sleep(1000);
    assert.deepEqual(readdirSync(downloads(app)).sort(), before);
    assert.deepEqual(await alerts(), []);
    assert.equal(await app.script("return document.querySelectorAll('[role=dialog], [role=alertdialog]').length"), 0);
  } finally {
    await app.close();
  }
});

test("the report has three pages without nodes, both sides of a labelled relationship, and continues its nodes", async () => {
  const app = await startOnMap();
  try {
    const alerts = await recordAlerts(app);
    const report = join(downloads(app), "Case-report.pdf");
    await exportThrough(app, "report");
    assert.equal((await pdfInfo(report)).pages, 3);
    const empty = await pdfPages(report);
    assert.deepEqual([empty[0][0], empty[1][0]], ["Project Summary", "Canvas"]);
    assert.deepEqual(empty[2], ["Nodes", "Page 3"]);
    assert.deepEqual(await alerts(), []);
    rmSync(report);

    const cards = [{ name: "Alpha.txt", x: 0, y: 0, notes: "Seized on site" }, { name: "Beta.txt", x: 300, y: 0 }];
    for (let i = 1; i <= 6; i++) cards.push({ name: `extra-${i}.txt`, x: 300 * (i % 3), y: 150 * Math.ceil(i / 3) });
    const nodes = await seedMap(app, cards);
    const byName = Object.fromEntries(nodes.map((n) => [n.fileName, n]));
    await link(app, byName["Alpha.txt"], byName["Beta.txt"], "Exhibit");
    await reloadMap(app);
    const laterAlerts = await recordAlerts(app);

    await exportThrough(app, "report");
    assert.ok(existsSync(report), "no report written");
    const info = await pdfInfo(report);
    assert.ok(info.pages >= 4, `the nodes did not continue on a further page (${info.pages} pages)`);
    assert.deepEqual([Math.round(info.width), Math.round(info.height)], [595, 842]);
    const pages = await pdfPages(report);
    // A block runs from its node's name to the next node's name, whatever the nodes' order.
    const lines = pages.slice(2).flat();
    const names = new Set(cards.map((card) => card.name));
    const blockOf = (name) => {
      const start = lines.indexOf(name);
      const end = lines.findIndex((line, i) => i > start && names.has(line));
      return start < 0 ? [] : lines.slice(start, end < 0 ? undefined : end);
    };
    const holds = (block, wanted) => block.some((line) => line === wanted || line.endsWith(` ${wanted}`));
    assert.ok(holds(blockOf("Alpha.txt"), "Outgoing to Beta.txt (Label: Exhibit)"), JSON.stringify(blockOf("Alpha.txt")));
    assert.ok(holds(blockOf("Alpha.txt"), "Seized on site"), JSON.stringify(blockOf("Alpha.txt")));
    assert.ok(holds(blockOf("Beta.txt"), "Incoming from Alpha.txt (Label: Exhibit)"), JSON.stringify(blockOf("Beta.txt")));
    assert.ok(!holds(blockOf("Beta.txt"), "Outgoing to Beta.txt (Label: Exhibit)"), JSON.stringify(blockOf("Beta.txt")));
    assert.deepEqual(pages.slice(3).map((page) => page[0]), pages.slice(3).map(() => "Nodes (cont.)"));
    assert.deepEqual(pages.map((page) => page.at(-1)), pages.map((_, i) => `Page ${i + 1}`));
    assert.deepEqual(await laterAlerts(), []);
  } finally {
    await app.close();
  }
});
