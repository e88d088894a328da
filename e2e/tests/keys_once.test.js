// One key press, one action: a key the page handles stays in the page and never also fires
// the native menu's accelerator; a key the page leaves alone fires the accelerator once; a
// menu item chosen with the pointer sends its event once. Real key presses and clicks.
//
// Menu events are recorded where the page receives them and not passed on to the page's
// own listeners, so that what the page does with one (open a dialog, move the focus) cannot
// change where the next key press goes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { mapView, sleep, startOnMap, waitFor } from "../support/app.js";
import { chooseMenuItem } from "../support/native_menu.js";

const contract = JSON.parse(readFileSync(new URL("../../contract/commands.json", import.meta.url), "utf8"));
const menuEvents = contract.menuItems.map((item) => item.event);
// Long enough for a stray second event to arrive: a round trip to the page and back.
const QUIET_MS = 1500;

/** Records every menu event and every non-modifier keydown that reaches the page. */
async function watch(app) {
  await app.script(`
    window.__menuSeen = [];
    window.__keysSeen = [];
    const forward = window.__corvantaDispatch;
    window.__corvantaDispatch = (name, payload) => {
      if (name.startsWith("menu://")) window.__menuSeen.push({ name, payload });
      else if (forward) forward(name, payload);
    };
    window.addEventListener("keydown", (e) => {
      if (["Control", "Shift", "Alt", "Meta"].includes(e.key)) return;
      const parts = [e.ctrlKey && "ctrl", e.altKey && "alt", e.shiftKey && "shift", e.key.toLowerCase()];
      window.__keysSeen.push(parts.filter(Boolean).join("+"));
    }, true);`);
  for (const event of menuEvents) {
    const answer = await app.plugin("event", "listen", { event });
    if (answer.rejected) throw new Error(answer.rejected);
  }
}

const seen = (app) => app.script("return { menu: window.__menuSeen, keys: window.__keysSeen }");
const forget = (app) => app.script("window.__menuSeen = []; window.__keysSeen = [];");
const menu = (...names) => names.map((name) => ({ name, payload: null }));

/** Waits for `count` menu events, then a quiet spell, and answers everything seen. */
async function settle(app, count) {
  try {
    await waitFor(async () => (await seen(app)).menu.length >= count, "too few menu events");
  } catch {
    assert.fail(`fewer than ${count} menu events arrived: ${JSON.stringify(await seen(app))}`);
  }
  await sleep(QUIET_MS);
  return seen(app);
}

test("a key the page handles runs in the page once and never also fires the menu's accelerator", async () => {
  const app = await startOnMap();
  try {
    await watch(app);
    // Stands in for the page's own handler of Mod+Z: it takes the key and does nothing else.
    await app.script(`window.addEventListener("keydown", (e) => {
      if (e.ctrlKey && !e.shiftKey && e.key.toLowerCase() === "z") e.preventDefault();
    });`);
    // Unhandled by the page and not changing it: its event arriving means every event due
    // to the key before it has arrived too, since keys and events keep their order.
    const marker = { keys: "ctrl+shift+e", seen: "ctrl+shift+e", event: "menu://export-project" };
    const cases = [
      { keys: "ctrl+z", seen: "ctrl+z", changes: () => true },
      { keys: "ctrl+plus", seen: "ctrl+shift++", changes: (was, now) => now.zoom > was.zoom },
      { keys: "ctrl+minus", seen: "ctrl+-", changes: (was, now) => now.zoom < was.zoom },
      // A switch flips once: a key that reached the page twice would leave it as it was.
      { keys: "ctrl+shift+g", seen: "ctrl+shift+g", changes: (was, now) => now.guides !== was.guides },
      { keys: "ctrl+g", seen: "ctrl+g", changes: (was, now) => now.grid !== was.grid },
    ];
    const state = async () => ({
      ...(await mapView(app)),
      guides: await app.script("return window.__corvantaTest.useViewStore.getState().alignmentGuides"),
    });
    for (const { keys, seen: expected, changes } of cases) {
      await forget(app);
      const was = await state();
      await app.pressKeys(keys);
      await app.pressKeys(marker.keys);
      await waitFor(async () => (await seen(app)).menu.length > 0, `${keys}: the marker's menu event did not arrive`);
      assert.deepEqual(await seen(app), { menu: menu(marker.event), keys: [expected, marker.seen] }, keys);
      await waitFor(async () => changes(was, await state()), `${keys} did nothing on the map`);
    }
    assert.deepEqual((await settle(app, 1)).menu, menu(marker.event), "the marker fired twice");
  } finally {
    await app.close();
  }
});

test("a key the page leaves alone fires its menu item once per press", async () => {
  const app = await startOnMap();
  try {
    await watch(app);
    const cases = [
      // Two presses in one go: the second arrives while the first is still with the page.
      ["ctrl+shift+e ctrl+shift+e", ["ctrl+shift+e", "ctrl+shift+e"], ["menu://export-project", "menu://export-project"]],
      ["ctrl+shift+p", ["ctrl+shift+p"], ["menu://export-pdf"]],
      ["ctrl+shift+n", ["ctrl+shift+n"], ["menu://export-png"]],
      // The engine would take this one as paste even outside a field, so the menu has it first.
      ["ctrl+shift+v", [], ["menu://export-svg"]],
    ];
    for (const [keys] of cases) await app.pressKeys(keys);
    const expectedEvents = cases.flatMap(([, , events]) => events);
    assert.deepEqual(await settle(app, expectedEvents.length), {
      menu: menu(...expectedEvents),
      keys: cases.flatMap(([, keysSeen]) => keysSeen),
    });

    // In a field too: the export runs and nothing is pasted.
    await forget(app);
    await app.script(`const field = document.createElement("input");
      field.id = "probe";
      document.body.append(field);
      field.value = "abc";
      field.focus();`);
    await app.pressKeys("ctrl+a ctrl+c End");
    await app.pressKeys("ctrl+shift+v");
    assert.deepEqual((await settle(app, 1)).menu, menu("menu://export-svg"));
    assert.equal(await app.script(`return document.getElementById("probe").value`), "abc");
  } finally {
    await app.close();
  }
});

test("a menu item chosen with the pointer sends its event once", async () => {
  const app = await startOnMap();
  try {
    await watch(app);
    // Edit > Undo is the first item of the third menu; View > Zoom In the seventh of the fourth.
    const cases = [
      [2, 0, "menu://undo"],
      [3, 6, "menu://zoom-in"],
    ];
    for (const [title, item] of cases) await chooseMenuItem(app, title, item);
    assert.deepEqual(await settle(app, cases.length), { menu: menu(...cases.map(([, , event]) => event)), keys: [] });
  } finally {
    await app.close();
  }
});
