// Keys wherever the focus is and whatever the keyboard layout, with real key presses and a
// real pointer: the zoom keys and Space + drag after a click has left the focus on a sidebar
// button, and undo, redo and a field's own undo under US, German and French layouts.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  SETTLE_MS,
  dragPointer,
  dropNewFiles,
  history,
  mapView,
  run,
  sleep,
  startOnMap,
  storedNodes,
  waitFor,
  xdotool,
} from "../support/app.js";
import { cardPoint, clickOn, focusMap, typeText } from "../support/page_input.js";

const near = (a, b) => Math.abs(a - b) <= 1e-6 * Math.max(1, Math.abs(b));

const cardCount = (app) => app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length");
const activeIs = (app, selector) => app.script("return !!document.activeElement?.matches(arguments[0])", selector);

/** Clicks the open project's row in the sidebar, which keeps the focus afterwards. */
async function focusProjectRow(app) {
  await clickOn(app, "[data-project-item]");
  await waitFor(() => activeIs(app, "[data-project-item]"), "the project row did not take the focus", { tries: 30 });
  await waitFor(() => app.script("return !window.__corvantaTest.useProjectStore.getState().isSwitching"), "still switching");
  await sleep(SETTLE_MS);
}

test("keys wherever the focus is and whatever the layout", async (t) => {
  const app = await startOnMap();
  try {
    await t.test("zoom keys and Space + drag work while a sidebar button has the focus", () => focusedElsewhere(app));
    await t.test("undo, redo and a field's own undo follow the keyboard layout", () => layouts(app));
  } finally {
    await run("setxkbmap", ["us"]).catch(() => undefined);
    await app.close();
  }
});

async function focusedElsewhere(app) {
  const [node] = await dropNewFiles(app, ["a.txt"]);
  await focusProjectRow(app);

  // One press, one step of 1.1, whichever way the key is written.
  const cases = [
    ["ctrl+equal", 1.1],
    ["ctrl+minus", 1 / 1.1],
    ["ctrl+plus", 1.1],
  ];
  for (const [keys, factor] of cases) {
    const was = await mapView(app);
    await xdotool("key", "--clearmodifiers", keys);
    await waitFor(async () => near((await mapView(app)).zoom, was.zoom * factor), `${keys} did not zoom once`, { tries: 30 });
    await sleep(500);
    assert.ok(near((await mapView(app)).zoom, was.zoom * factor), `${keys} zoomed more than once`);
  }
  assert.ok(await activeIs(app, "[data-project-item]"), "the zoom keys moved the focus");

  // Space held, a drag from the card pans the map and leaves the card where it is.
  const before = await mapView(app);
  const from = await cardPoint(app, node);
  await xdotool("keydown", "space");
  await sleep(300);
  await dragPointer(app, from, { x: from.x + 120, y: from.y + 70 });
  await xdotool("keyup", "space");
  await waitFor(async () => {
    const now = await mapView(app);
    return now.panX - before.panX > 80 && now.panY - before.panY > 40;
  }, "Space and a drag from the card did not pan the map");
  await sleep(1000);
  const stored = (await storedNodes(app)).find((n) => n.id === node.id);
  assert.deepEqual([stored.posX, stored.posY], [node.posX, node.posY], "the card moved");
  assert.equal((await history(app)).lastAction, "Nodes added", "the drag recorded a step");
}

async function layouts(app) {
  await dropNewFiles(app, ["b.txt"], 700, 300);
  await dropNewFiles(app, ["c.txt"], 300, 600);
  for (const layout of ["us", "de", "fr"]) {
    await run("setxkbmap", [layout]);
    await sleep(500);

    // In a field, Ctrl+Z undoes the typing and leaves the map alone.
    const cards = await cardCount(app);
    const was = await history(app);
    await clickOn(app, "#search-input");
    await waitFor(() => activeIs(app, "#search-input"), "the search field did not take the focus", { tries: 30 });
    await typeText(app, "ab");
    await waitFor(() => app.script("return document.activeElement.value === 'ab'"), `${layout}: "ab" was not typed`);
    await xdotool("key", "--clearmodifiers", "ctrl+z");
    await waitFor(
      () => app.script("return document.activeElement.value !== 'ab'"),
      `${layout}: Ctrl+Z in the field did not undo the typing`,
      { tries: 30 },
    );
    await sleep(1000);
    assert.equal(await cardCount(app), cards, `${layout}: Ctrl+Z in the field removed a card`);
    assert.deepEqual(await history(app), was, `${layout}: Ctrl+Z in the field stepped the history`);
    await xdotool("key", "Escape");
    await focusMap(app);

    // On the map: Ctrl+Z undoes one step; Ctrl+Shift+Y is no redo; Ctrl+Shift+Z redoes one.
    await xdotool("key", "--clearmodifiers", "ctrl+z");
    await waitFor(async () => (await history(app)).past === was.past - 1, `${layout}: Ctrl+Z did not undo`);
    await xdotool("key", "--clearmodifiers", "ctrl+shift+y");
    await sleep(1000);
    const undone = await history(app);
    assert.deepEqual([undone.past, undone.future], [was.past - 1, was.future + 1], `${layout}: Ctrl+Shift+Y stepped the history`);
    assert.equal(await cardCount(app), cards - 1, `${layout}: Ctrl+Z did not undo exactly one step`);
    await xdotool("key", "--clearmodifiers", "ctrl+shift+z");
    await waitFor(async () => (await history(app)).past === was.past, `${layout}: Ctrl+Shift+Z did not redo`);
    await sleep(1000);
    assert.equal((await history(app)).past, was.past, `${layout}: Ctrl+Shift+Z redid more than one step`);
    assert.equal(await cardCount(app), cards);
  }
}
