import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { SETTLE_MS, dragFromSource, ok, shootWindow, sleep, startApp, waitFor, windowGeometry } from "../support/app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));
// The card's header and where its icon is drawn, in map units from the card's corner.
const HEADER_FILL = [0xe0, 0xf2, 0xfe];
const ICON_BOX = { left: 12, top: 6, right: 30, bottom: 22 };

const mapBox = (app) =>
  app.script(`const map = document.querySelector("[data-testid=map-canvas]");
    const box = map.getBoundingClientRect();
    return { zoom: Number(map.dataset.zoom), panX: Number(map.dataset.panX), panY: Number(map.dataset.panY),
      left: box.left, top: box.top, width: box.width, height: box.height,
      ratio: window.devicePixelRatio, pageHeight: window.innerHeight };`);

/** The window's pixels of a card's area (map units from its corner); the page starts `pageTop` pixels down. */
function cardArea(shot, view, pageTop, node, area) {
  const toPixel = (mapX, mapY) => [
    Math.round((view.left + view.panX + mapX * view.zoom) * view.ratio),
    pageTop + Math.round((view.top + view.panY + mapY * view.zoom) * view.ratio),
  ];
  const [x0, y0] = toPixel(node.posX + area.left, node.posY + area.top);
  const [x1, y1] = toPixel(node.posX + area.right, node.posY + area.bottom);
  const pixels = [];
  for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) pixels.push(shot.pixel(x, y));
  return pixels;
}

const distance = (p, colour) => Math.max(...colour.map((c, i) => Math.abs(p[i] - c)));
const chroma = (p) => Math.max(p[0], p[1], p[2]) - Math.min(p[0], p[1], p[2]);

test("a first run: empty data folder, a project made through the commands, a dropped file drawn with its icon", async () => {
  const app = await startApp();
  const file = join(app.home, "notes.txt");
  writeFileSync(file, "first notes");
  let dragger = null;
  try {
    assert.deepEqual(await ok(app.command("list_projects")), []);
    assert.equal(await app.script("return window.__corvantaTest.useProjectStore.getState().currentProjectId ?? null"), null);

    const project = await ok(app.command("create_project", { payload: { name: "First case", description: "" } }));
    await app.script("location.reload()");
    await sleep(500);
    await waitFor(() => app.script("return document.readyState === 'complete'").catch(() => false), "no reload");
    await waitFor(
      () => app.script("return window.__corvantaTest.useProjectStore.getState().currentProjectId").catch(() => null),
      "the new project did not open",
    ).then((id) => assert.equal(id, project.id));
    await waitFor(() => app.script("return !!document.querySelector('[data-testid=map-canvas]')"), "no map");
    await sleep(SETTLE_MS);

    // Drag the file from another program onto the middle of the map with the real pointer.
    dragger = spawn(process.env.CORVANTA_DRAG_SOURCE, [file], { env: app.env, stdio: "ignore" });
    const { stdout } = await xdotool("search", "--sync", "--onlyvisible", "--name", "^corvanta-drag-source$");
    const sourceWindow = stdout.trim().split("\n").pop();
    await xdotool("windowmove", "--sync", sourceWindow, 40, 60);
    const from = await windowGeometry(sourceWindow).then((g) => ({ x: g.X + 60, y: g.Y + 60 }));
    const appWindow = await windowGeometry(await app.xwindow());
    const view = await mapBox(app);
    const menuBar = appWindow.HEIGHT - view.pageHeight;
    const target = {
      x: Math.round(appWindow.X + view.left + view.width / 2),
      y: Math.round(appWindow.Y + menuBar + view.top + view.height / 2),
    };
    await dragFromSource(from, [{ x: target.x - 20, y: target.y }, { x: target.x - 10, y: target.y }, target]);

    const [node] = await waitFor(async () => {
      const stored = await ok(app.command("list_nodes", { projectId: project.id }));
      return stored.length === 1 && stored;
    }, "the dropped file was not stored");
    assert.equal(node.filePath, file);
    await waitFor(
      () => app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length === 1"),
      "no card",
    );
    // Off the card, so that it is drawn without the hover look.
    await xdotool("mousemove", appWindow.X + 5, appWindow.Y + appWindow.HEIGHT - 5);
    await sleep(SETTLE_MS);

    // What the screen shows, read from the window itself.
    const shot = await shootWindow(await app.xwindow());
    const drawn = await mapBox(app);
    // The header right of the type text is plain header colour: the card is where it is reckoned.
    const header = cardArea(shot, drawn, menuBar, node, { left: 150, top: 4, right: 190, bottom: 20 });
    const plain = header.filter((p) => distance(p, HEADER_FILL) <= 8).length;
    assert.ok(plain > header.length * 0.9, `the card's header is not where expected (${plain}/${header.length})`);

    // The icon is a colour emoji: many of its pixels are neither header nor the dark text colour.
    const icon = cardArea(shot, drawn, menuBar, node, ICON_BOX);
    const inked = icon.filter((p) => distance(p, HEADER_FILL) > 40).length;
    const coloured = icon.filter((p) => chroma(p) > 90).length;
    assert.ok(inked >= icon.length * 0.08, `the icon is blank (${inked}/${icon.length} pixels drawn)`);
    assert.ok(coloured >= icon.length * 0.04, `the icon has no colour (${coloured}/${icon.length} pixels)`);
  } finally {
    dragger?.kill("SIGTERM");
    await app.close();
  }
});
