// A folder card's generated views with the real pointer and keys: the tree the native side
// lays out is what the map draws, a second one replaces the first, "Clear auto view" takes
// it away quietly, and none of it enters the undo history. The view dialogs close only on a
// press outside them and open on their defaults every time.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  MENU_BAR, SETTLE_MS, dragPointer, dropPaths, ok, pointerAt, sleep, startOnMap, storedNodes, storedRelationships, waitFor,
  mapView,
} from "../support/app.js";
import { cardPoint, clickOn, countCommands, focusMap, openNodeMenu, recordAlerts } from "../support/page_input.js";

/** A small real folder: two subfolders, three files, and a dot file the views leave out. */
function makeFolder(home) {
  const root = join(home, "matter");
  mkdirSync(join(root, "letters"), { recursive: true });
  mkdirSync(join(root, "empty"), { recursive: true });
  writeFileSync(join(root, "letters", "one.txt"), "1");
  writeFileSync(join(root, "letters", "two.txt"), "2");
  writeFileSync(join(root, "summary.txt"), "s");
  writeFileSync(join(root, ".hidden"), "h");
  return root;
}

/** Drops the folder on the map and answers its card once it is stored and drawn. */
async function dropFolder(app) {
  const path = makeFolder(app.home);
  await dropPaths(app, [path], 300, 200);
  const [folder] = await waitFor(async () => {
    const nodes = await storedNodes(app);
    return nodes.length === 1 && nodes;
  }, "the folder was not stored");
  assert.equal(folder.fileType, "FOLDER");
  await waitFor(() => app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length === 1"), "no card");
  await sleep(SETTLE_MS);
  return folder;
}

const pageNodes = (app) =>
  app.script(
    "return window.__corvantaTest.useNodeStore.getState().nodes.map((n) => ({ id: n.id, x: n.posX, y: n.posY }))",
  );
/** Where the map draws its cards. */
const drawnCards = (app) =>
  app.script(`return window.Konva.stages[0].find(".node-card").map((card) => ({ x: card.x(), y: card.y() }));`);
const counts = (app) => app.script("return document.querySelector('[data-testid=status-counts]').textContent");
const byPlace = (a, b) => a.x - b.x || a.y - b.y;
const places = (list) => list.map(({ x, y }) => ({ x, y })).sort(byPlace);
const dialogShown = (app, testId) => app.script(`return !!document.querySelector('[data-testid="' + arguments[0] + '"]')`, testId);

/** The direction buttons pressed in the open dialog. */
const chosen = (app, testId) =>
  app.script(
    `return [...document.querySelectorAll('[data-testid="' + arguments[0] + '"] [aria-pressed="true"]')].map((b) => b.textContent)`,
    testId,
  );

async function generateTree(app, folder, direction) {
  await openNodeMenu(app, folder);
  await clickOn(app, "[data-testid=node-menu-generate-tree]");
  await waitFor(() => dialogShown(app, "tree-dialog"), "no tree dialog");
  if (direction) await clickOn(app, `[data-testid=tree-dialog] [data-testid=direction-${direction}]`);
  await clickOn(app, "[data-testid=tree-dialog-generate]");
  await waitFor(async () => !(await dialogShown(app, "tree-dialog")), "the tree dialog stayed open after generating");
}

/**
 * Waits until the database holds the folder and one tree of `size` cards other than the
 * `old` ones, then checks that the page holds and draws exactly the stored cards.
 */
async function treeStored(app, folder, size, old = []) {
  const nodes = await waitFor(async () => {
    const stored = await storedNodes(app);
    const fresh = stored.filter((n) => n.id !== folder.id);
    return stored.length === size + 1 && fresh.every((n) => !old.includes(n.id)) && stored;
  }, "the tree was not stored");
  const relationships = await storedRelationships(app);
  await waitFor(async () => (await pageNodes(app)).length === nodes.length, "the page does not hold the stored cards");
  await sleep(SETTLE_MS);
  const expected = nodes.map((n) => ({ id: n.id, x: n.posX, y: n.posY })).sort(byPlace);
  assert.deepEqual((await pageNodes(app)).sort(byPlace), expected);
  assert.deepEqual(places(await drawnCards(app)), places(expected));
  assert.equal(await counts(app), `${nodes.length} nodes, ${relationships.length} relationships`);
  return { nodes: nodes.filter((n) => n.id !== folder.id), relationships };
}

test("a tree view appears as stored, a second replaces it, Clear auto view removes it quietly, and Undo skips them", async () => {
  const app = await startOnMap();
  try {
    const dropped = await dropFolder(app);
    // The user's own last step before the views: a move of the folder card.
    const from = await cardPoint(app, dropped);
    await dragPointer(app, from, { x: from.x + 140, y: from.y + 70 });
    const folder = await waitFor(async () => {
      const [node] = await storedNodes(app);
      return node.posX > dropped.posX + 100 && node.posY > dropped.posY + 50 && node;
    }, "the move was not stored");
    await sleep(SETTLE_MS);
    const alerts = await recordAlerts(app);

    await generateTree(app, folder);
    const first = await treeStored(app, folder, 5);
    assert.deepEqual(first.nodes.map((n) => n.fileName).sort(), ["empty", "letters", "one.txt", "summary.txt", "two.txt"]);
    assert.equal(first.relationships.length, 5);
    const parentOf = Object.fromEntries(
      first.relationships.map((r) => [first.nodes.find((n) => n.id === r.targetId)?.fileName, r.sourceId]),
    );
    const letters = first.nodes.find((n) => n.fileName === "letters");
    assert.deepEqual(parentOf, {
      empty: folder.id, letters: folder.id, "summary.txt": folder.id, "one.txt": letters.id, "two.txt": letters.id,
    });
    // Grown downwards, the default: every card lies below the folder's.
    assert.ok(first.nodes.every((n) => n.posY > folder.posY), JSON.stringify(first.nodes));

    await generateTree(app, folder, "right");
    const second = await treeStored(app, folder, 5, first.nodes.map((n) => n.id));
    assert.ok(second.nodes.every((n) => n.posX > folder.posX), JSON.stringify(second.nodes));
    assert.equal(second.relationships.length, 5);
    assert.ok(second.relationships.every((r) => !first.relationships.some((old) => old.id === r.id)));

    await openNodeMenu(app, folder);
    await clickOn(app, "[data-testid=node-menu-clear-auto]");
    await waitFor(async () => (await storedNodes(app)).length === 1, "the tree was not cleared");
    await waitFor(async () => (await pageNodes(app)).length === 1, "the page kept the cleared cards");
    assert.deepEqual(await storedRelationships(app), []);
    await sleep(SETTLE_MS);
    assert.equal((await drawnCards(app)).length, 1);
    assert.equal(await counts(app), "1 nodes, 0 relationships");
    assert.deepEqual(await alerts(), []);

    // Undo goes back past the views to the move.
    await focusMap(app);
    await app.pressKeys("ctrl+z");
    await waitFor(async () => {
      const [node] = await storedNodes(app);
      return node.posX === dropped.posX && node.posY === dropped.posY;
    }, "Undo did not take back the move");
    await sleep(SETTLE_MS);
    assert.equal((await storedNodes(app)).length, 1);
    assert.equal((await pageNodes(app)).length, 1);
    assert.deepEqual(await alerts(), []);
  } finally {
    await app.close();
  }
});

test("the view dialogs ignore Escape, close on a press outside, and open on their defaults every time", async () => {
  const app = await startOnMap();
  try {
    const folder = await dropFolder(app);
    const sent = await countCommands(app);
    // The map's upper left corner, well away from the centred panel.
    const map = await mapView(app);
    const outside = { x: Math.round(map.left + 40), y: Math.round(map.top + 40) + MENU_BAR };
    const sortBy = () => app.script("return document.getElementById('sort-by')?.value ?? null");

    for (const view of [
      { entry: "node-menu-generate-tree", dialog: "tree-dialog", initial: ["Down ↓"], pick: "up", picked: ["Up ↑"] },
      { entry: "node-menu-generate-timeline", dialog: "timeline-dialog", initial: ["Right →"], pick: "down", picked: ["Down ↓"] },
    ]) {
      for (let opening = 1; opening <= 2; opening++) {
        await openNodeMenu(app, folder);
        await clickOn(app, `[data-testid=${view.entry}]`);
        await waitFor(() => dialogShown(app, view.dialog), `no ${view.dialog}`);
        assert.deepEqual(await chosen(app, view.dialog), view.initial, `${view.dialog}, opening ${opening}`);
        if (view.dialog === "timeline-dialog") assert.equal(await sortBy(), "modified", `opening ${opening}`);

        await clickOn(app, `[data-testid=${view.dialog}] [data-testid=direction-${view.pick}]`);
        await waitFor(async () => (await chosen(app, view.dialog)).join() === view.picked.join(), "the choice did not take");
        if (view.dialog === "timeline-dialog") {
          // The sort order from the keyboard: a native select's list is another window.
          await clickOn(app, "[data-testid=timeline-dialog] h2");
          await app.pressKeys("Tab");
          await waitFor(() => app.script("return document.activeElement?.id === 'sort-by'"), "the sort field took no focus");
          await app.pressKeys("Down");
          await waitFor(async () => (await sortBy()) === "created", "the sort order did not change");
        }

        await app.pressKeys("Escape");
        await sleep(500);
        assert.equal(await dialogShown(app, view.dialog), true, "Escape closed the dialog");
        assert.deepEqual(await chosen(app, view.dialog), view.picked, "Escape reset the choice");

        await pointerAt(app, outside, ["click", 1]);
        await waitFor(async () => !(await dialogShown(app, view.dialog)), "a press outside did not close the dialog");
      }
    }
    await sleep(500);
    assert.equal(await sent("generate_tree_view"), 0);
    assert.equal(await sent("generate_timeline_view"), 0);
    assert.equal((await storedNodes(app)).length, 1);
  } finally {
    await app.close();
  }
});
