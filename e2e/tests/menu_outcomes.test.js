// What the card and arrow menus leave behind: a relationship deleted from its menu leaves
// no undo step that claims it, and a file that is there but cannot be opened is named with
// the reason instead of being called missing. Real pointer and keys throughout.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import {
  SETTLE_MS,
  dragPointer,
  dropNewFiles,
  dropPaths,
  pointerAt,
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
const cardPoint = (app, node) => windowPointOfMap(app, node.posX + 100, node.posY + 25);

/** Clicks the element with this test id with the real pointer. */
async function clickTestId(app, testId) {
  await pointerAt(app, await windowPointOf(app, testId), ["click", 1]);
}

test("a relationship deleted from its menu is not undone or redone by the toolbar", async () => {
  const app = await startOnMap();
  try {
    await dropNewFiles(app, ["a.txt"], 300, 300);
    const nodes = await dropNewFiles(app, ["b.txt"], 900, 300);
    const [a, b] = [...nodes].sort((x, y) => x.posX - y.posX);

    await pointerAt(app, await cardPoint(app, a));
    await sleep(SETTLE_MS);
    await dragPointer(app, await windowPointOfMap(app, a.posX + 212, a.posY + 40), await cardPoint(app, b));
    await waitFor(async () => (await storedRelationships(app)).length === 1, "no relationship was drawn");
    await waitFor(async () => (await lastAction(app)) === "Relationship created", "no Relationship created");

    await xdotool("key", "Escape");
    await sleep(SETTLE_MS);
    const middle = await windowPointOfMap(app, (a.posX + 200 + b.posX) / 2, a.posY + 40);
    await pointerAt(app, middle, ["click", 3]);
    await clickTestId(app, "relationship-menu-delete");
    await waitFor(async () => (await storedRelationships(app)).length === 0, "the relationship was not deleted");
    await sleep(SETTLE_MS);

    for (const button of ["toolbar-undo", "toolbar-redo"]) {
      await clickTestId(app, button);
      await sleep(1000);
      assert.deepEqual(await storedRelationships(app), [], `${button} brought the relationship back`);
      assert.doesNotMatch((await lastAction(app)) ?? "", /Relationship created/, button);
    }
    assert.equal((await storedNodes(app)).length, 2);
  } finally {
    await app.close();
  }
});

test("a file that is there but has no application to open it is named with the reason, not called missing", async () => {
  const app = await startOnMap();
  try {
    // Bytes that name no type, so no application on the desktop takes the file.
    const path = join(app.home, "sample.zzq");
    writeFileSync(path, Buffer.from([0x00, 0x9f, 0x13, 0xff, 0x00, 0x01]));
    await dropPaths(app, [path], 400, 300);
    const [node] = await waitFor(async () => {
      const stored = await storedNodes(app);
      return stored.length === 1 && stored;
    }, "the file was not stored");
    await waitFor(
      () => app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length === 1"),
      "no card",
    );
    await sleep(SETTLE_MS);
    // Set-up only: note each alert the page raises; it still shows its native dialog.
    await app.script(`window.__alerts = [];
      const shown = window.alert.bind(window);
      window.alert = (message) => { window.__alerts.push(String(message)); return shown(message); };`);

    await pointerAt(app, await cardPoint(app, node), ["click", "--repeat", 2, "--delay", 80, 1]);
    const [alerted] = await waitFor(async () => {
      const alerts = await app.script("return window.__alerts");
      return alerts.length > 0 && alerts;
    }, "no alert about the file");
    assert.match(alerted, /^Unable to open "sample\.zzq"\.\n\S/);
    assert.equal(await text(app, "[data-testid=file-not-found-dialog]"), null);

    // The native message dialog takes the focus as it opens; Return closes it.
    await sleep(1000);
    await xdotool("key", "Return");
    await sleep(500);
    assert.equal((await app.script("return window.__alerts")).length, 1);
  } finally {
    await app.close();
  }
});
