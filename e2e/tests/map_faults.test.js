import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { rmSync, writeFileSync } from "node:fs";
import { promisify } from "node:util";
import {
  MENU_BAR,
  SETTLE_MS,
  dragPointer,
  dropNewFiles,
  focusElsewhere,
  mapPointAt,
  mapView,
  ok,
  pointerAt,
  reloadMap,
  sleep,
  startOnMap,
  storedNodes,
  storedRelationships,
  waitFor,
  windowPointOf,
  windowPointOfMap,
} from "../support/app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

const text = (app, selector) =>
  app.script(`const e = document.querySelector(arguments[0]); return e ? e.textContent : null;`, selector);
const lastAction = (app) => text(app, "[data-testid=status-last-action]");
const storedPosition = async (app, id) => {
  const node = (await storedNodes(app)).find((n) => n.id === id);
  return [node.posX, node.posY];
};
const cardPoint = (app, node) => windowPointOfMap(app, node.posX + 100, node.posY + 25);
const near = (a, b, tolerance = 1e-6) => Math.abs(a - b) <= tolerance * Math.max(1, Math.abs(b));

async function clickAt(app, testId) {
  await pointerAt(app, await windowPointOf(app, testId), ["click", 1]);
  await sleep(300);
}

test("a toolbar click leaves the focus alone: Space pans, map keys work, Tab still reaches the buttons", async () => {
  const app = await startOnMap();
  try {
    const [node] = await dropNewFiles(app, ["a.txt"]);
    const positions = [[node.posX, node.posY]];
    for (let move = 0; move < 2; move++) {
      const from = await cardPoint(app, { posX: positions.at(-1)[0], posY: positions.at(-1)[1] });
      await dragPointer(app, from, { x: from.x + 140, y: from.y + 70 });
      positions.push(
        await waitFor(async () => {
          const [x, y] = await storedPosition(app, node.id);
          return x > positions.at(-1)[0] + 100 && [x, y];
        }, `move ${move + 1} was not stored`),
      );
      await sleep(SETTLE_MS);
    }

    await clickAt(app, "toolbar-undo");
    await waitFor(async () => (await lastAction(app)) === "Undone: Nodes moved", "the toolbar's undo did nothing");
    assert.deepEqual(await storedPosition(app, node.id), positions[1]);

    // Space held with a press on the card pans the map; it neither presses Undo again nor moves the card.
    const before = await mapView(app);
    const from = await cardPoint(app, { posX: positions[1][0], posY: positions[1][1] });
    await xdotool("keydown", "space");
    await sleep(200);
    await dragPointer(app, from, { x: from.x + 100, y: from.y + 60 });
    await xdotool("keyup", "space");
    const panned = await waitFor(async () => {
      const now = await mapView(app);
      return now.panX - before.panX > 60 && now.panY - before.panY > 30 && now;
    }, "Space and a drag did not pan the map");
    assert.equal(panned.zoom, before.zoom);
    await sleep(1000);
    assert.deepEqual(await storedPosition(app, node.id), positions[1]);
    assert.equal(await lastAction(app), "Undone: Nodes moved");
    assert.equal(await app.script("return document.querySelector('[data-testid=toolbar-undo]').disabled"), false);

    const cases = [
      { button: "toolbar-zoom-in", keys: "ctrl+equal", holds: (was, now) => near(now.zoom, was.zoom * 1.1 * 1.1) },
      { button: "toolbar-zoom-out", keys: "ctrl+minus", holds: (was, now) => near(now.zoom, was.zoom / 1.1 / 1.1) },
      { button: "toolbar-bidirectional", keys: "ctrl+g", holds: (was, now) => now.grid === !was.grid },
    ];
    for (const { button, keys, holds } of cases) {
      const was = await mapView(app);
      await clickAt(app, button);
      await xdotool("key", "--clearmodifiers", keys);
      await waitFor(async () => holds(was, await mapView(app)), `${keys} after a click on ${button} did nothing`, {
        tries: 30,
      });
    }

    let reached = false;
    for (let press = 0; press < 30 && !reached; press++) {
      await xdotool("key", "Tab");
      await sleep(100);
      reached = await app.script("return !!document.activeElement?.closest('[data-testid=map-toolbar]')");
    }
    assert.ok(reached, "Tab never reached the map toolbar");
  } finally {
    await app.close();
  }
});

test("quick wheel notches keep the map point under the pointer", async () => {
  const app = await startOnMap();
  try {
    const box = await mapView(app);
    const point = { x: Math.round(box.left + box.width * 0.3), y: Math.round(box.top + box.height * 0.35) + MENU_BAR };
    for (const [button, factor] of [
      [4, 1.05],
      [5, 1 / 1.05],
    ]) {
      const was = await mapView(app);
      const under = await mapPointAt(app, point);
      await pointerAt(app, point, ["click", "--repeat", 6, "--delay", 10, button]);
      // The web view may merge quick notches into fewer wheel events; wait for the zoom to settle.
      let last = was.zoom;
      await waitFor(async () => {
        await sleep(400);
        const zoom = (await mapView(app)).zoom;
        const settled = zoom === last && (factor > 1 ? zoom > was.zoom * factor : zoom < was.zoom * factor);
        last = zoom;
        return settled;
      }, "the wheel did not zoom by several steps");
      const after = await mapPointAt(app, point);
      assert.ok(
        Math.hypot(after.x - under.x, after.y - under.y) < 0.5,
        `the map point under the pointer moved from ${JSON.stringify(under)} to ${JSON.stringify(after)}`,
      );
    }
  } finally {
    await app.close();
  }
});

test("a double click anywhere on an arrow, its middle included, opens the label picker for it", async () => {
  const app = await startOnMap();
  try {
    const [a] = await dropNewFiles(app, ["a.txt"], 300, 300);
    const [b] = (await dropNewFiles(app, ["b.txt"], 900, 300)).filter((n) => n.id !== a.id);
    assert.equal(a.posY, b.posY);
    await ok(
      app.command("create_relationship", {
        projectId: app.projectId, sourceId: a.id, targetId: b.id, type: "", bidirectional: false,
        controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0,
      }),
    );
    await reloadMap(app);

    // The arrow runs straight from a's right edge to b's left edge.
    const along = (t) => windowPointOfMap(app, a.posX + 200 + (b.posX - a.posX - 200) * t, a.posY + 40);
    const background = await windowPointOfMap(app, a.posX, a.posY + 400);
    for (const [where, t, label] of [
      ["its middle", 0.5, "Middle"],
      ["a quarter along", 0.25, "Quarter"],
    ]) {
      // The arrow starts unselected, so the first click is what shows the bend handle.
      await pointerAt(app, background, ["click", 1]);
      await sleep(SETTLE_MS);
      await pointerAt(app, await along(t), ["click", "--repeat", 2, "--delay", 300, 1]);
      await waitFor(
        () => app.script("return document.activeElement?.dataset.testid === 'label-custom'"),
        `a double click on ${where} opened no label picker`,
        { tries: 30 },
      );
      await xdotool("key", "--clearmodifiers", "ctrl+a");
      await xdotool("type", "--delay", 20, label);
      await xdotool("key", "Return");
      await waitFor(async () => (await storedRelationships(app))[0]?.type === label, `the label of ${where} was not stored`);
      await sleep(SETTLE_MS);
    }
  } finally {
    await app.close();
  }
});

test("coming back to the window marks cards whose files went missing or came back, leaving the rest alone", async () => {
  const app = await startOnMap();
  try {
    const [a] = await dropNewFiles(app, ["a.txt"], 300, 300);
    const [b] = (await dropNewFiles(app, ["b.txt"], 900, 300)).filter((n) => n.id !== a.id);
    await pointerAt(app, await cardPoint(app, a), ["click", 1]);
    const from = await cardPoint(app, b);
    await dragPointer(app, from, { x: from.x + 60, y: from.y + 120 });
    await waitFor(async () => (await lastAction(app)) === "Nodes moved", "the move was not recorded");
    await sleep(SETTLE_MS);
    const stored = await storedNodes(app);

    const shown = () =>
      app.script(`const nodes = window.__corvantaTest.useNodeStore.getState().nodes;
        return { nodes: nodes.map(({ id, posX, posY, missing }) => ({ id, posX, posY, missing })),
          aKept: nodes.find((n) => n.id === arguments[0]) === window.__nodeA };`, a.id);
    const remember = () =>
      app.script("window.__nodeA = window.__corvantaTest.useNodeStore.getState().nodes.find((n) => n.id === arguments[0])", a.id);
    const expected = (bMissing) =>
      stored.map(({ id, posX, posY }) => ({ id, posX, posY, missing: id === b.id && bMissing })).sort((x, y) => x.id - y.id);

    for (const [change, bMissing] of [
      [() => rmSync(b.filePath), true],
      [() => writeFileSync(b.filePath, "back"), false],
    ]) {
      await remember();
      const comeBack = await focusElsewhere(app);
      change();
      await comeBack();
      const now = await waitFor(async () => {
        const seen = await shown();
        return seen.nodes.find((n) => n.id === b.id)?.missing === bMissing && seen;
      }, `the card's missing mark did not become ${bMissing}`);
      assert.deepEqual(now.nodes.sort((x, y) => x.id - y.id), expected(bMissing));
      assert.ok(now.aKept, "the unchanged card got a new record");
      assert.equal(await text(app, "[data-testid=status-selected]"), "1 selected");
      assert.equal(await lastAction(app), "Nodes moved");
    }
  } finally {
    await app.close();
  }
});
