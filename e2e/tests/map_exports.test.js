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
import { answerSave } from "../support/file_chooser.js";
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

/** A relationship; `bend` moves its control point off the middle of the two cards' centres. */
async function link(app, source, target, type, bend = { x: 0, y: 0 }) {
  await ok(
    app.command("create_relationship", {
      projectId: app.projectId, sourceId: source.id, targetId: target.id, type, bidirectional: false,
      controlX: bend.x, controlY: bend.y, startDx: 0, startDy: 0, endDx: 0, endDy: 0,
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

const isInk = ([r, g, b]) => r + g + b < 300;

/**
 * Picture pixels that pass `test` (ink, dark, unless told) within a box of map units, at the
 * capture's scale; the map origin lies at `origin` pixels (the padding on both axes unless told).
 */
function inkIn(picture, box, scale, origin, test = isInk) {
  const [ox, oy] = typeof origin === "number" ? [origin, origin] : origin;
  let ink = 0;
  for (let y = box.top; y <= box.bottom; y += 1 / scale) {
    for (let x = box.left; x <= box.right; x += 1 / scale) {
      if (test(picture.pixel(Math.round(x * scale + ox), Math.round(y * scale + oy)))) ink++;
    }
  }
  return ink;
}

/** The unselected arrow's grey, #94a3b8, give or take its edges' blending. */
const isArrowGrey = ([r, g, b]) => Math.abs(r - 0x94) < 24 && Math.abs(g - 0xa3) < 24 && Math.abs(b - 0xb8) < 24;

/** Pixels in the picture's outer ring, `width` pixels deep, that pass `test`. */
function inRing(picture, width, test) {
  let found = 0;
  for (let y = 0; y < picture.height; y++) {
    for (let x = 0; x < picture.width; x++) {
      const inside = x >= width && x < picture.width - width && y >= width && y < picture.height - width;
      if (!inside && test(picture.pixel(x, y))) found++;
    }
  }
  return found;
}

const dialogTitle = (app) =>
  app.script("const h = document.querySelector('[data-testid=export-options-dialog] h2'); return h ? h.textContent : null;");
const busy = (app) => app.script("return !!document.querySelector('[data-testid=busy-overlay]')");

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

test("PNG, SVG and PDF of a small map hold the capture; a cancelled save writes and shows nothing; a bent relationship is framed whole", async () => {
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

    // A relationship bent far up and left of both cards: its curve and label lie outside the
    // cards' box, and the picture grows to hold them. The cards still end the picture on the
    // right and at the bottom, which places the map in it.
    for (const file of ["Case.png", "Case.svg", "Case.pdf"]) rmSync(join(downloads(app), file));
    await link(app, a, b, "summarised in 東京メモ", { x: -500, y: -400 });
    await reloadMap(app);
    const bentAlerts = await recordAlerts(app);
    await exportThrough(app, "png");
    const bent = decodePng(readFileSync(join(downloads(app), "Case.png")));
    const [cardsWidth, cardsHeight] = captureSize(nodes, 2, 60);
    assert.ok(bent.width > cardsWidth && bent.height > cardsHeight, `picture ${bent.width}x${bent.height}`);
    const origin = [bent.width - 60 - (b.posX + 200) * 2, bent.height - 60 - (b.posY + 80) * 2];
    // The control point: the middle of the two cards' centres, moved by the bend.
    const control = { x: (a.posX + b.posX) / 2 + 100 - 500, y: (a.posY + b.posY) / 2 + 40 - 400 };
    assert.ok(origin[0] > 60 && origin[1] > 60, `the map origin lies at ${origin} in the picture`);
    const label = { left: control.x - 40, right: control.x + 40, top: control.y - 6, bottom: control.y + 6 };
    assert.ok(inkIn(bent, label, 2, origin) > 20, "the label is drawn");
    // The curve, where it leaves the label on its way to the cards, left of the map origin.
    const curve = { left: control.x + 90, right: -1, top: control.y - 20, bottom: control.y + 120 };
    assert.ok(inkIn(bent, curve, 2, origin, isArrowGrey) > 30, "the curve is drawn beside the label");
    // Nothing that is drawn reaches the picture's edges.
    assert.equal(inRing(bent, 20, (p) => isInk(p) || isArrowGrey(p)), 0, "something is cut at the picture's edge");

    // The SVG and the PDF frame the same box, at their own scales.
    await exportThrough(app, "svg");
    const bentSvg = readFileSync(join(downloads(app), "Case.svg"), "utf8");
    const svgSize = bentSvg.match(/^<svg [^>]*width="(\d+)" height="(\d+)"/).slice(1).map(Number);
    assert.ok(Math.abs(svgSize[0] - ((bent.width - 120) / 2 + 120)) <= 1, `SVG ${svgSize} against PNG ${bent.width}`);
    assert.ok(Math.abs(svgSize[1] - ((bent.height - 120) / 2 + 120)) <= 1, `SVG ${svgSize} against PNG ${bent.height}`);
    await exportThrough(app, "pdf");
    assert.deepEqual(await pdfInfo(join(downloads(app), "Case.pdf")), { pages: 1, width: bent.width + 48, height: bent.height + 48 });
    assert.deepEqual(await bentAlerts(), []);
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
