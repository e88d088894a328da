import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import {
  SETTLE_MS, dropNewFiles, mapView, pointerAt, sleep, startOnMap, storedNodes, waitFor, windowPointOfMap,
} from "../support/app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

/** The lines of the map's guide layer as the scene graph holds them, or null without the layer. */
const shownGuides = (app) =>
  app.script(`const stage = (window.Konva?.stages ?? []).find((s) => s.container().closest("[data-testid=map-canvas]"));
    const layer = stage && stage.findOne(".alignment-guides");
    if (!layer) return null;
    return { listening: layer.listening(), lines: layer.getChildren().map((line) => ({
      points: line.points(), stroke: line.stroke(), strokeWidth: line.strokeWidth(), dash: line.dash(), opacity: line.opacity() })) };`);

/** Presses at one window point and moves to another in steps, keeping the button down. */
async function pressAndMove(app, from, to) {
  await pointerAt(app, from);
  await sleep(400);
  await xdotool("mousedown", 1);
  const id = await app.xwindow();
  for (let step = 1; step <= 8; step++) {
    const x = Math.round(from.x + ((to.x - from.x) * step) / 8);
    const y = Math.round(from.y + ((to.y - from.y) * step) / 8);
    await xdotool("mousemove", "--window", id, x, y);
    await sleep(80);
  }
}

const near = (actual, expected, tolerance, what) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual}, expected ${expected}`);

test("a card dragged until its centre lines up with another's shows a guide while held, none after the drop, and lands where it was dropped", async () => {
  const app = await startOnMap();
  try {
    const [a] = await dropNewFiles(app, ["a.txt"], 300, 200);
    const b = (await dropNewFiles(app, ["b.txt"], 700, 500)).find((n) => n.fileName === "b.txt");
    const view = await mapView(app);
    // Far apart downwards, so only a vertical guide can come.
    assert.ok(Math.abs(b.posY - a.posY) > 200, JSON.stringify({ a, b }));

    const from = await windowPointOfMap(app, b.posX + 100, b.posY + 25);
    // Whole pixels: aiming 2 units right of a's centre lands within 2 ± 0.72 units of it.
    const dx = Math.round((a.posX + 2 - b.posX) * view.zoom);
    const landX = b.posX + dx / view.zoom;
    assert.ok(Math.abs(landX - a.posX) <= 4 && Math.abs(landX - a.posX) >= 1, `aimed at ${landX} for ${a.posX}`);

    await pressAndMove(app, from, { x: from.x + dx, y: from.y });
    let held;
    try {
      held = await waitFor(() => shownGuides(app), "no guide while the card was held in line");
    } finally {
      await sleep(200);
      await xdotool("mouseup", 1);
    }
    const top = -view.panY / view.zoom;
    const bottom = top + view.height / view.zoom;
    assert.equal(held.listening, false);
    assert.equal(held.lines.length, 1, JSON.stringify(held));
    const [line] = held.lines;
    assert.deepEqual({ ...line, points: undefined }, { points: undefined, stroke: "#0ea5e9", strokeWidth: 2, dash: [8, 6], opacity: 0.85 });
    const [x1, y1, x2, y2] = line.points;
    assert.equal(x1, a.posX + 100);
    assert.equal(x2, a.posX + 100);
    near(y1, top - 2000, 0.5, "the guide's top");
    near(y2, bottom + 2000, 0.5, "the guide's bottom");

    await waitFor(async () => (await shownGuides(app)) === null, "the guide stayed after the drop");
    // The guide showed, it did not pull: the card is stored where the pointer let it go.
    const landed = await waitFor(async () => {
      const stored = (await storedNodes(app)).find((n) => n.id === b.id);
      return stored.posX !== b.posX && stored;
    }, "the dropped place was not stored");
    near(landed.posX, landX, 0.01, "stored x");
    near(landed.posY, b.posY, 0.01, "stored y");
    await sleep(SETTLE_MS);
    assert.equal(await shownGuides(app), null);
    const shown = await app.script(
      "return window.__corvantaTest.useNodeStore.getState().nodes.find((n) => n.id === arguments[0])",
      b.id,
    );
    assert.deepEqual([shown.posX, shown.posY], [landed.posX, landed.posY]);
  } finally {
    await app.close();
  }
});
