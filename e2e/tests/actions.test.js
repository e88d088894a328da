// The root's actions from the keyboard: each key of the hook pressed once with real keys and
// checked by its effect and its count; a text field keeps its keys; the critical path's badges
// follow the relationships.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  SETTLE_MS,
  dropNewFiles,
  mapView,
  ok,
  pointerAt,
  reloadMap,
  sleep,
  startOnMap,
  storedNodes,
  waitFor,
  windowPointOfMap,
} from "../support/app.js";
import { chooseMenuItem } from "../support/native_menu.js";

const view = (app, expression) =>
  app.script(`const v = window.__corvantaTest.useViewStore.getState(); return ${expression};`);
const dialogs = (app, expression) =>
  app.script(`const d = window.__corvantaTest.useDialogStore.getState(); return ${expression};`);
const cardCount = (app) => app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length");
/** The texts drawn on the map that read like a score badge. */
const badges = (app) =>
  app.script(`return window.Konva.stages[0].find("Text").map((t) => t.text()).filter((t) => /^\\d+%$/.test(t)).sort();`);

/** Clicks an empty part of the map, so that the keys go to the page and not to a field. */
async function focusMap(app) {
  await pointerAt(app, await windowPointOfMap(app, -300, -300), ["click", 1]);
  await sleep(300);
}

test("each key of the hook runs its action once", async () => {
  const app = await startOnMap();
  try {
    await dropNewFiles(app, ["a.txt"], 300, 300);
    await dropNewFiles(app, ["b.txt"], 700, 300);
    await focusMap(app);

    await app.pressKeys("ctrl+a");
    await waitFor(async () => (await view(app, "v.selectedNodeIds.size")) === 2, "Ctrl+A did not select both cards");
    await app.pressKeys("Escape");
    await waitFor(async () => (await view(app, "v.selectedNodeIds.size")) === 0, "Escape did not clear the selection");

    // Two drops, two entries: one press undoes exactly one, one press redoes exactly one.
    await app.pressKeys("ctrl+z");
    await waitFor(async () => (await cardCount(app)) === 1, "Ctrl+Z did not undo the last drop");
    await sleep(SETTLE_MS);
    assert.equal((await storedNodes(app)).length, 1);
    await app.pressKeys("ctrl+shift+z");
    await waitFor(async () => (await cardCount(app)) === 2, "Ctrl+Shift+Z did not redo it");
    await sleep(SETTLE_MS);
    assert.equal((await storedNodes(app)).length, 2);

    const before = (await mapView(app)).zoom;
    await app.pressKeys("ctrl+equal");
    await waitFor(async () => (await mapView(app)).zoom !== before, "Ctrl+= did not zoom");
    await sleep(SETTLE_MS);
    assert.ok(Math.abs((await mapView(app)).zoom / before - 1.1) < 1e-6, "Ctrl+= zoomed by more than one step");

    await app.pressKeys("ctrl+alt+c");
    await waitFor(async () => (await view(app, "[...v.criticalPathByProject.values()]")).includes(true), "no critical path");
    await app.pressKeys("ctrl+alt+p");
    await waitFor(async () => (await view(app, "[...v.privilegeShieldByProject.values()]")).includes(true), "no shield");
    await app.pressKeys("ctrl+shift+g");
    await waitFor(async () => (await view(app, "v.alignmentGuides")) === false, "Ctrl+Shift+G did not turn the guides off");
    assert.equal((await mapView(app)).grid, true, "Ctrl+Shift+G must not toggle the grid");

    await app.pressKeys("question");
    await waitFor(async () => await dialogs(app, "d.shortcutsOpen"), "? did not open the shortcuts");
    const rows = await app.script(`const d = document.querySelector('[role="dialog"]'); return d ? d.textContent : "";`);
    for (const description of ["New Project", "Toggle Critical Path", "Import Project", "Pan Canvas", "Redo"]) {
      assert.ok(rows.includes(description), `the shortcuts dialog lacks ${description}`);
    }
    assert.ok(rows.includes("Ctrl"), "the key caps name Ctrl on this platform");
    await app.pressKeys("Escape");
    await waitFor(async () => !(await dialogs(app, "d.shortcutsOpen")), "Escape did not close the shortcuts");

    await focusMap(app);
    await app.pressKeys("ctrl+shift+slash");
    await waitFor(async () => await dialogs(app, "d.searchHelpOpen"), "Ctrl+Shift+/ did not ask for the search help");
    assert.equal(await dialogs(app, "d.shortcutsOpen"), false, "Ctrl+Shift+/ opened the shortcuts too");
  } finally {
    await app.close();
  }
});

test("an item of the native menu chosen with the pointer runs its action once", async () => {
  const app = await startOnMap();
  try {
    await dropNewFiles(app, ["a.txt"], 300, 300);
    await dropNewFiles(app, ["b.txt"], 700, 300);
    // Edit > Undo is the first item of the third menu; View > Select All the first of the fourth.
    await chooseMenuItem(app, 2, 0);
    await waitFor(async () => (await cardCount(app)) === 1, "Edit > Undo did not undo the last drop");
    await sleep(SETTLE_MS);
    assert.equal(await cardCount(app), 1, "Edit > Undo undid more than one step");
    await chooseMenuItem(app, 3, 0);
    await waitFor(async () => (await view(app, "v.selectedNodeIds.size")) === 1, "View > Select All did not select the card");
  } finally {
    await app.close();
  }
});

test("in a text field Backspace, ? and Ctrl+Z edit the text and nothing else", async () => {
  const app = await startOnMap();
  try {
    await dropNewFiles(app, ["a.txt"], 300, 300);
    await focusMap(app);
    await app.pressKeys("ctrl+a");
    await waitFor(async () => (await view(app, "v.selectedNodeIds.size")) === 1, "no selection");
    await app.script(`const field = document.createElement("input");
      field.id = "probe"; field.style = "position:fixed;left:10px;top:10px;z-index:99";
      document.body.append(field); field.focus();`);
    await app.pressKeys("a");
    await app.pressKeys("b");
    await app.pressKeys("BackSpace");
    await app.pressKeys("question");
    await sleep(300);
    assert.equal(await app.script(`return document.getElementById("probe").value`), "a?");
    await app.pressKeys("ctrl+z");
    await sleep(SETTLE_MS);
    assert.equal(await cardCount(app), 1, "Ctrl+Z in a field undid a map step");
    const undone = await app.script(`return document.getElementById("probe").value`);
    assert.ok(undone.length < 2, `Ctrl+Z did not undo the field's typing (${undone})`);
    assert.equal(await dialogs(app, "d.shortcutsOpen || d.removalOpen"), false);
    assert.equal((await storedNodes(app)).length, 1);

    await app.pressKeys("Escape");
    await waitFor(
      async () => (await app.script(`return document.activeElement && document.activeElement.id`)) !== "probe",
      "Escape left the focus in the field",
    );
    assert.equal(await view(app, "v.selectedNodeIds.size"), 0, "Escape in a field did not clear the selection");
  } finally {
    await app.close();
  }
});

/** How many shields the map draws. */
const shields = (app) =>
  app.script(`const layer = window.Konva.stages[0].findOne(".privilege-shields"); return layer ? layer.find("Path").length : 0;`);

test("the shield marks a card whose path holds a privilege term, and none with both privilege preferences off", async () => {
  const app = await startOnMap();
  try {
    await dropNewFiles(app, ["attorney-letter.txt", "plain.txt"], 300, 300);
    await focusMap(app);
    await app.pressKeys("ctrl+alt+p");
    await waitFor(async () => (await shields(app)) === 1, "no shield on the attorney's letter");
    await app.script(`const p = window.__corvantaTest.usePreferencesStore.getState();
      return Promise.all([p.setPrivilegePathDefault(false), p.setPrivilegeTagsDefault(false)]);`);
    await waitFor(async () => (await shields(app)) === 0, "the shield stayed with both preferences off");
  } finally {
    await app.close();
  }
});

test("with the critical path on, joined cards show 100% and a lone one 0%; off again, no badges", async () => {
  const app = await startOnMap();
  try {
    await dropNewFiles(app, ["a.txt", "b.txt", "c.txt"], 300, 300);
    const [a, b] = await storedNodes(app);
    await ok(
      app.command("create_relationship", {
        projectId: app.projectId, sourceId: a.id, targetId: b.id, type: "", bidirectional: false,
        controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0,
      }),
    );
    await reloadMap(app);
    await focusMap(app);
    assert.deepEqual(await badges(app), []);

    await app.pressKeys("ctrl+alt+c");
    await waitFor(async () => (await badges(app)).length === 3, "no badges");
    assert.deepEqual(await badges(app), ["0%", "100%", "100%"]);
    await app.pressKeys("ctrl+alt+c");
    await waitFor(async () => (await badges(app)).length === 0, "the badges stayed");
  } finally {
    await app.close();
  }
});
