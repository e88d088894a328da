import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import {
  dropNewFiles, ok, pointerAt, startOnMap, storedNodes, waitFor, windowPointOf, windowPointOfMap,
} from "../support/app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

const fieldValue = (app, testId) =>
  app.script(`const e = document.querySelector('[data-testid="' + arguments[0] + '"]'); return e ? e.value : null;`, testId);

/**
 * Types into a field with the real keys and ends the app with `keys` at once, well inside
 * the field's one-second save delay; answers the app's exit code.
 */
async function typeThenEnd(app, testId, text, keys) {
  await pointerAt(app, await windowPointOf(app, testId), ["click", 1]);
  await waitFor(
    () => app.script("return document.activeElement?.dataset.testid === arguments[0]", testId),
    `${testId} did not take the focus`,
  );
  await xdotool("type", "--delay", "15", text);
  const typed = Date.now();
  await app.pressKeys(keys);
  const ended = Date.now() - typed;
  assert.ok(ended < 1000, `the keys took ${ended} ms, past the save delay`);
  return app.waitForExit();
}

async function restartOn(app) {
  await app.close({ keepRoot: true });
  return startOnMap({ root: app.root });
}

test("project notes typed just before Ctrl+Q are stored before the app ends", async () => {
  let app = await startOnMap();
  try {
    assert.equal(await typeThenEnd(app, "project-notes", "kept on quit", "ctrl+q"), 0);
    app = await restartOn(app);
    const projects = await ok(app.command("list_projects"));
    assert.equal(projects.find((project) => project.id === app.projectId)?.notes, "kept on quit");
    await waitFor(async () => (await fieldValue(app, "project-notes")) === "kept on quit", "the notes field is not filled");
  } finally {
    await app.close();
  }
});

test("a card's notes typed just before the window manager closes the window are stored", async () => {
  let app = await startOnMap();
  try {
    const [node] = await dropNewFiles(app, ["evidence.txt"]);
    await pointerAt(app, await windowPointOfMap(app, node.posX + 100, node.posY + 25), ["click", 1]);
    await waitFor(() => fieldValue(app, "inspector-notes").then((value) => value !== null), "the card's notes do not show");
    // Alt+F4 is the window manager's close: the window is asked to close, as by its title bar.
    assert.equal(await typeThenEnd(app, "inspector-notes", "seen on the 3rd", "alt+F4"), 0);
    app = await restartOn(app);
    const [stored] = await storedNodes(app);
    assert.equal(stored.notes, "seen on the 3rd");
  } finally {
    await app.close();
  }
});
