// The inspector's name field and the keys around dialogs, with real key presses and a real
// pointer: a rename made on the map is what the inspector shows and keeps; behind the
// removal question neither keys nor the native menu change the map or the selection, while
// a dialog's own field takes its keys; the hints read as this platform writes shortcuts.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  dropNewFiles,
  history,
  mapView,
  pointerAt,
  sleep,
  startOnMap,
  storedNodes,
  waitFor,
  windowPointOf,
  xdotool,
} from "../support/app.js";
import { chooseMenuItem } from "../support/native_menu.js";
import { cardPoint, clickOn, countCommands, openNodeMenu, typeText } from "../support/page_input.js";

// Long enough for a key's or menu item's effect to arrive.
const QUIET_MS = 1500;

const inspectorName = (app) => app.script("return document.querySelector('[data-testid=inspector-name]')?.value ?? null");
const storedName = async (app, id) => (await storedNodes(app)).find((n) => n.id === id).displayName;
const selectedCount = (app) => app.script("return window.__corvantaTest.useViewStore.getState().selectedNodeIds.size");
const dialogTitle = (app) =>
  app.script(`const d = document.querySelector('[role="dialog"], [role="alertdialog"]');
    return d ? d.querySelector("h2")?.textContent ?? "" : null;`);
const active = (app) => app.script("return document.activeElement?.dataset.testid ?? document.activeElement?.tagName");

async function clickButton(app, testId) {
  await pointerAt(app, await windowPointOf(app, testId), ["click", 1]);
  await sleep(300);
}

test("the inspector's name, keys behind a modal dialog and the hints", async (t) => {
  const app = await startOnMap();
  try {
    const [node] = await dropNewFiles(app, ["a.txt"]);
    await pointerAt(app, await cardPoint(app, node), ["click", 1]);
    await waitFor(async () => (await inspectorName(app)) === "a.txt", "the inspector does not show the card");
    await t.test("a rename on the map shows in the inspector, and leaving its field unedited keeps it", () => rename(app, node));
    await t.test("behind the removal question keys and menu items change nothing", () => behindDialog(app, node));
    await t.test("a dialog's own field keeps its keys", () => dialogField(app));
    await t.test("hints read Ctrl+Shift+P, Ctrl+Alt+P and Undo (Ctrl+Z)", () => hints(app));
  } finally {
    await app.close();
  }
});

async function rename(app, node) {
  await openNodeMenu(app, node);
  await clickOn(app, "[data-testid=node-menu-rename]");
  await waitFor(async () => (await active(app)) === "rename-field", "no rename field");
  await xdotool("key", "--clearmodifiers", "ctrl+a");
  await typeText(app, "Memo");
  await xdotool("key", "Return");
  await waitFor(async () => (await storedName(app, node.id)) === "Memo", "the map's rename was not stored");
  await waitFor(async () => (await inspectorName(app)) === "Memo", "the inspector kept the old name");
  const renamed = await history(app);

  const sent = await countCommands(app);
  await clickOn(app, "[data-testid=inspector-name]");
  await waitFor(async () => (await active(app)) === "inspector-name", "the name field took no focus");
  await xdotool("key", "Tab");
  await sleep(QUIET_MS);
  assert.equal(await sent("rename_node"), 0, "leaving the field unedited sent a rename");
  assert.equal(await storedName(app, node.id), "Memo");
  assert.deepEqual(await history(app), renamed, "leaving the field unedited recorded a step");

  // Undo and redo from the map's toolbar show at once in the field.
  await clickButton(app, "toolbar-undo");
  await waitFor(async () => (await inspectorName(app)) === "a.txt", "the undone name did not show");
  await clickButton(app, "toolbar-redo");
  await waitFor(async () => (await inspectorName(app)) === "Memo", "the redone name did not show");
  assert.equal(await storedName(app, node.id), "Memo");
}

async function behindDialog(app, node) {
  await openNodeMenu(app, node);
  await clickOn(app, "[data-testid=node-menu-remove]");
  await waitFor(async () => (await dialogTitle(app)) === "Remove nodes", "no removal question");
  const was = { history: await history(app), selected: await selectedCount(app), zoom: (await mapView(app)).zoom };
  assert.equal(was.selected, 1);

  for (const keys of ["ctrl+z", "ctrl+shift+z", "ctrl+a", "ctrl+equal", "ctrl+0", "ctrl+alt+p"]) {
    await xdotool("key", "--clearmodifiers", keys);
  }
  // Edit > Undo and View > Zoom In of the native menu bar.
  await chooseMenuItem(app, 2, 0);
  await chooseMenuItem(app, 3, 6);
  await sleep(QUIET_MS);
  const now = { history: await history(app), selected: await selectedCount(app), zoom: (await mapView(app)).zoom };
  assert.deepEqual(now, was, "something behind the dialog changed");
  assert.equal(await app.script("return [...window.__corvantaTest.useViewStore.getState().privilegeShieldByProject.values()].includes(true)"), false);
  assert.equal(await dialogTitle(app), "Remove nodes");
  assert.equal((await storedNodes(app)).length, 1);

  // Escape closes the question and no more: the selection stays.
  await xdotool("key", "Escape");
  await waitFor(async () => (await dialogTitle(app)) === null, "Escape did not close the question");
  await sleep(500);
  assert.equal(await selectedCount(app), 1, "the Escape that closed the question also cleared the selection");
  await xdotool("key", "--clearmodifiers", "ctrl+z");
  await waitFor(async () => (await history(app)).past === was.history.past - 1, "Ctrl+Z after the dialog did not undo");
  await xdotool("key", "--clearmodifiers", "ctrl+shift+z");
  await waitFor(async () => (await history(app)).past === was.history.past, "Ctrl+Shift+Z after the dialog did not redo");
}

async function dialogField(app) {
  const was = { history: await history(app), selected: await selectedCount(app) };
  await xdotool("key", "--clearmodifiers", "ctrl+n");
  await waitFor(async () => (await dialogTitle(app)) === "Create project", "Ctrl+N opened no dialog");
  await waitFor(() => app.script("return document.activeElement?.tagName === 'INPUT'"), "the dialog's field has no focus");
  await typeText(app, "abc");
  await xdotool("key", "BackSpace");
  await xdotool("key", "--clearmodifiers", "ctrl+a");
  await typeText(app, "xy");
  await sleep(500);
  assert.equal(await app.script("return document.activeElement.value"), "xy");
  await xdotool("key", "--clearmodifiers", "ctrl+z");
  await waitFor(() => app.script("return document.activeElement.value !== 'xy'"), "Ctrl+Z in the dialog's field did not undo the typing");
  await xdotool("key", "Escape");
  await waitFor(async () => (await dialogTitle(app)) === null, "Escape did not close the dialog");
  await sleep(QUIET_MS);
  assert.deepEqual({ history: await history(app), selected: await selectedCount(app) }, was);
}

async function hints(app) {
  assert.equal(await app.script("return document.querySelector('[data-testid=toolbar-undo]').title"), "Undo (Ctrl+Z)");
  assert.equal(await app.script("return document.querySelector('[data-testid=toolbar-redo]').title"), "Redo (Ctrl+Shift+Z)");
  const items = async () =>
    app.script(`return [...document.querySelectorAll('[role="menu"] [role^="menuitem"]')].map((e) => e.textContent)`);
  await clickOn(app, "[data-testid=top-bar] button", { text: "File" });
  const file = await waitFor(async () => {
    const shown = await items();
    return shown.length > 0 && shown;
  }, "the File menu did not open");
  assert.ok(file.includes("PDFCtrl+Shift+P"), JSON.stringify(file));
  assert.ok(file.includes("PDF ReportCtrl+Alt+P"), JSON.stringify(file));
  await xdotool("key", "Escape");
}
