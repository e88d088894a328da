import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import {
  MENU_BAR, SETTLE_MS, dragPointer, dropNewFiles, dropPaths, mapView, ok, pointerAt, reloadMap, sleep,
  startOnMap, storedNodes, storedRelationships, waitFor, windowPointOfMap,
} from "../support/app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

const openMap = (root) => startOnMap({ root });

async function restart(app) {
  await app.close({ keepRoot: true });
  return openMap(app.root);
}

/** The middle of a card's upper half (the name stands there). */
const cardPoint = (app, node) => windowPointOfMap(app, node.posX + 100, node.posY + 25);

async function clickTestId(app, testId) {
  const element = await waitFor(
    () => app.session.findElement("css selector", `[data-testid="${testId}"]`).catch(() => null),
    `no ${testId}`,
  );
  await app.session.elementClick(Object.values(element)[0]);
}

async function openNodeMenu(app, node) {
  await pointerAt(app, await cardPoint(app, node), ["click", 3]);
  await waitFor(() => app.script("return !!document.querySelector('[data-testid=node-menu]')"), "no node menu");
}

const text = (app, selector) =>
  app.script(`const e = document.querySelector(arguments[0]); return e ? e.textContent : null;`, selector);

/** Counts the bridge commands of a name that the page sends from now on. */
async function countCommands(app, name) {
  await app.script(`window.__sent = [];
    const handler = window.webkit.messageHandlers.corvanta;
    // Held on the window: a script wrapper that nothing holds may be collected and made
    // anew without the counting postMessage.
    window.__countedHandler = handler;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (text) => { try { window.__sent.push(JSON.parse(text).name); } catch {} return post(text); };`);
  return async () => (await app.script("return window.__sent")).filter((sent) => sent === name).length;
}

test("dropped files become cards 26 units apart, skip dot files and stay after a restart", async () => {
  let app = await openMap();
  try {
    const nodes = await dropNewFiles(app, ["a.txt", "b.txt", ".hidden", "c.txt"]);
    await waitFor(() => text(app, "[data-testid=dot-file-notice]"), "no dot-file notice");
    assert.match(await text(app, "[data-testid=dot-file-notice]"), /Dot files are not supported/);
    const byName = (list) => Object.fromEntries(list.map((n) => [n.fileName, [n.posX, n.posY]]));
    const places = byName(nodes);
    assert.deepEqual(Object.keys(places).sort(), ["a.txt", "b.txt", "c.txt"]);
    const [ax, ay] = places["a.txt"];
    assert.deepEqual(places["b.txt"], [ax + 26, ay + 26]);
    assert.deepEqual(places["c.txt"], [ax + 52, ay + 52]);

    app = await restart(app);
    assert.deepEqual(byName(await storedNodes(app)), places);
    const shown = await app.script(
      "return window.__corvantaTest.useNodeStore.getState().nodes.map((n) => [n.fileName, [n.posX, n.posY]])",
    );
    assert.deepEqual(Object.fromEntries(shown), places);
  } finally {
    await app.close();
  }
});

// The page subscribes again once the stored project becomes current; the first
// subscription's late release must not end the second.
test("a drop reaches a project that was open at launch", async () => {
  let app = await openMap();
  try {
    app = await restart(app);
    const path = join(app.home, "a.txt");
    writeFileSync(path, "x");
    await dropPaths(app, [path], 400, 300);
    await waitFor(async () => (await storedNodes(app)).length === 1, "the drop did not reach the page", { tries: 30 });
  } finally {
    await app.close();
  }
});

const lastAction = (app) => text(app, "[data-testid=status-last-action]");

async function renameFromMenu(app, node, keys) {
  await openNodeMenu(app, node);
  await clickTestId(app, "node-menu-rename");
  await waitFor(() => app.script("return document.activeElement?.dataset.testid === 'rename-field'"), "no rename field");
  await xdotool("type", "--delay", 20, "Renamed card");
  await app.pressKeys(keys);
  await waitFor(() => app.script("return !document.querySelector('[data-testid=rename-field]')"), "rename field stayed");
}

test("renaming from the card's menu: Enter renames once, Escape changes nothing", async () => {
  const app = await openMap();
  try {
    const [node] = await dropNewFiles(app, ["a.txt"]);
    const renames = await countCommands(app, "rename_node");

    await renameFromMenu(app, node, "Escape");
    await sleep(500);
    assert.equal(await renames(), 0);
    assert.equal((await storedNodes(app))[0].displayName, "a.txt");

    await renameFromMenu(app, node, "Return");
    await waitFor(async () => (await lastAction(app)) === "Node renamed", "no Node renamed in the status bar");
    assert.equal((await storedNodes(app))[0].displayName, "Renamed card");
    await sleep(500);
    assert.equal(await renames(), 1);
  } finally {
    await app.close();
  }
});

async function confirmButton(app, label) {
  const xpath = `//*[@role="dialog" or @role="alertdialog"][.//*[normalize-space()="Remove nodes"]]//button[normalize-space()="${label}"]`;
  const element = await waitFor(
    () => app.session.findElement("xpath", xpath).catch(() => null).then((e) => e && !e.error && e),
    `no ${label} in the removal confirmation`,
  );
  await app.session.elementClick(Object.values(element)[0]);
}

test("removing a card from its menu asks first; Cancel keeps it, Remove deletes it and its relationships", async () => {
  const app = await openMap();
  try {
    const nodes = await dropNewFiles(app, ["a.txt", "b.txt"]);
    const [a, b] = [...nodes].sort((x, y) => x.posX - y.posX);
    await ok(
      app.command("create_relationship", {
        projectId: app.projectId, sourceId: a.id, targetId: b.id, type: "Related", bidirectional: false,
        controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0,
      }),
    );
    await reloadMap(app);
    // b lies over a's lower right: point at a's upper left, which nothing covers.
    const pointA = { ...a, posX: a.posX - 80 };

    await openNodeMenu(app, pointA);
    await clickTestId(app, "node-menu-remove");
    await confirmButton(app, "Cancel");
    await sleep(500);
    assert.equal((await storedNodes(app)).length, 2);
    assert.equal((await storedRelationships(app)).length, 1);

    await openNodeMenu(app, pointA);
    await clickTestId(app, "node-menu-remove");
    await confirmButton(app, "Remove");
    await waitFor(async () => (await storedNodes(app)).length === 1, "the node was not deleted");
    assert.deepEqual((await storedNodes(app)).map((n) => n.id), [b.id]);
    assert.deepEqual(await storedRelationships(app), []);
  } finally {
    await app.close();
  }
});

const shownViewport = async (app) => {
  const { zoom, panX, panY } = await mapView(app);
  return { zoom, panX, panY };
};

/** A point of the empty map, as a window point for xdotool. */
async function mapMiddle(app) {
  const v = await mapView(app);
  return { x: Math.round(v.left + v.width / 2), y: Math.round(v.top + v.height / 2) + MENU_BAR };
}

test("the wheel zooms within 0.1 to 3, and a zoomed and panned view comes back after a restart", async () => {
  let app = await openMap();
  try {
    const middle = await mapMiddle(app);
    const start = await shownViewport(app);
    await pointerAt(app, middle, ["click", "--repeat", 80, "--delay", 10, 4]);
    await waitFor(async () => (await shownViewport(app)).zoom === 3, "the wheel did not zoom in to 3");
    await pointerAt(app, middle, ["click", "--repeat", 120, "--delay", 10, 5]);
    await waitFor(async () => Math.abs((await shownViewport(app)).zoom - 0.1) < 1e-9, "the wheel did not zoom out to 0.1");
    await pointerAt(app, middle, ["click", "--repeat", 20, "--delay", 10, 4]);
    await sleep(SETTLE_MS);
    const zoomed = await shownViewport(app);
    assert.ok(zoomed.zoom > 0.1 && zoomed.zoom < 3, JSON.stringify(zoomed));

    // A press on the background pans.
    await pointerAt(app, middle, ["mousedown", 1]);
    for (let step = 1; step <= 6; step++) {
      await xdotool("mousemove_relative", "--", 20, 10);
      await sleep(60);
    }
    await xdotool("mouseup", 1);
    const panned = await waitFor(async () => {
      const now = await shownViewport(app);
      return now.panX !== zoomed.panX && now.panY !== zoomed.panY && now;
    }, "the map did not pan");
    assert.equal(panned.zoom, zoomed.zoom);
    assert.ok(panned.panX - zoomed.panX > 60 && panned.panY - zoomed.panY > 30, JSON.stringify({ zoomed, panned }));
    assert.notDeepEqual(panned, start);

    await sleep(1600);
    app = await restart(app);
    const restored = await shownViewport(app);
    assert.ok(Math.abs(restored.zoom - panned.zoom) < 1e-9, JSON.stringify({ restored, panned }));
    assert.ok(Math.abs(restored.panX - panned.panX) < 1e-6 && Math.abs(restored.panY - panned.panY) < 1e-6,
      JSON.stringify({ restored, panned }));
  } finally {
    await app.close();
  }
});

test("double clicking a card whose file was deleted opens File Not Found", async () => {
  const app = await openMap();
  try {
    const [node] = await dropNewFiles(app, ["gone.txt"]);
    rmSync(node.filePath);
    await pointerAt(app, await cardPoint(app, node), ["click", "--repeat", 2, "--delay", 80, 1]);
    const dialog = await waitFor(() => text(app, "[data-testid=file-not-found-dialog]"), "no File Not Found dialog");
    assert.match(dialog, /File Not Found/);
    await clickTestId(app, "file-not-found-close");
    await waitFor(() => app.script("return !document.querySelector('[data-testid=file-not-found-dialog]')"), "dialog stayed");
  } finally {
    await app.close();
  }
});

const position = async (app, id) => {
  const node = (await storedNodes(app)).find((n) => n.id === id);
  return [node.posX, node.posY];
};

test("a dragged card is stored where it was dropped, the toolbar's undo puts it back, and it stays after a restart", async () => {
  let app = await openMap();
  try {
    const [node] = await dropNewFiles(app, ["a.txt"]);
    const from = await cardPoint(app, node);
    const moved = async () => {
      await dragPointer(app, from, { x: from.x + 140, y: from.y + 70 });
      return waitFor(async () => {
        const [x, y] = await position(app, node.id);
        return x > node.posX + 100 && y > node.posY + 50 && [x, y];
      }, "the new position was not stored");
    };
    await moved();
    await sleep(SETTLE_MS);
    await clickTestId(app, "toolbar-undo");
    await waitFor(async () => {
      const [x, y] = await position(app, node.id);
      return x === node.posX && y === node.posY;
    }, "undo did not store the old position");
    await sleep(SETTLE_MS);

    const after = await moved();
    app = await restart(app);
    assert.deepEqual(await position(app, node.id), after);
    const shown = await app.script("return window.__corvantaTest.useNodeStore.getState().nodes.map((n) => [n.posX, n.posY])");
    assert.deepEqual(shown, [after]);
  } finally {
    await app.close();
  }
});

test("a relationship drawn from an anchor to a card is stored once and its menu makes it bidirectional", async () => {
  const app = await openMap();
  try {
    await dropNewFiles(app, ["a.txt"], 300, 300);
    const nodes = await dropNewFiles(app, ["b.txt"], 900, 300);
    const [a, b] = [...nodes].sort((x, y) => x.posX - y.posX);
    const creates = await countCommands(app, "create_relationship");

    // Hovering shows the card's anchors; they answer the pointer after the next frames.
    await pointerAt(app, await cardPoint(app, a));
    await sleep(SETTLE_MS);
    await dragPointer(app, await windowPointOfMap(app, a.posX + 212, a.posY + 40), await cardPoint(app, b));
    const [relationship] = await waitFor(async () => {
      const stored = await storedRelationships(app);
      return stored.length > 0 && stored;
    }, "no relationship was stored");
    assert.equal(relationship.sourceId, a.id);
    assert.equal(relationship.targetId, b.id);
    assert.equal(relationship.bidirectional, false);
    await sleep(1000);
    assert.equal((await storedRelationships(app)).length, 1);
    assert.equal(await creates(), 1);

    await app.pressKeys("Escape");
    await sleep(SETTLE_MS);
    const middle = await windowPointOfMap(app, (a.posX + 200 + b.posX) / 2, a.posY + 40);
    await pointerAt(app, middle, ["click", 3]);
    await clickTestId(app, "relationship-menu-direction");
    await waitFor(async () => (await storedRelationships(app))[0]?.bidirectional === true, "not made bidirectional");
    assert.equal((await storedRelationships(app)).length, 1);
  } finally {
    await app.close();
  }
});
