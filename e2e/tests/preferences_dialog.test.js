// The preferences dialog driven with the real pointer and keys: its tabs, the settings the
// map follows at once and after a restart, the terms editor's delayed save and the reset.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { SETTLE_MS, dropNewFiles, ok, reloadMap, sleep, startOnMap, waitFor } from "../support/app.js";
import { byText, click, dialogOpen, openPreferences, openTab, panelText, windowPointIn } from "../support/preferences.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

const DEFAULT_TERMS = [
  "privileged", "confidential", "draft", "attorney", "counsel", "legal", "work product", "internal", "do not distribute",
];

const chips = (app) =>
  app.script("return [...document.querySelectorAll('[data-testid=privilege-term]')].map((chip) => chip.textContent)");
const termsStatus = (app) => app.script("return document.querySelector('[data-testid=privilege-terms-status]')?.textContent");

async function stored(app, key) {
  return ok(app.command("get_app_preference", { key }));
}

/** What the map draws: shields, the arrow's width, the label's size and the background. */
const shownMap = (app) =>
  app.script(`const stage = (window.Konva?.stages ?? []).find((s) => s.container().closest("[data-testid=map-canvas]"));
    if (!stage) return null;
    const arrow = stage.findOne(".arrows")?.findOne("Arrow");
    const label = stage.findOne(".arrows")?.findOne("Text");
    const shields = stage.find(".privilege-shield").filter((s) => s.getLayer().visible()).length;
    return { shields, arrowWidth: arrow ? arrow.strokeWidth() : null, labelSize: label ? label.fontSize() : null,
      background: stage.findOne(".grid")?.findOne("Rect")?.fillLinearGradientColorStops() ?? null,
      dark: document.documentElement.classList.contains("dark") };`);

/** Turns the project's privilege shield on (memory only, so again after each start). */
const showShields = (app) =>
  app.script(`const t = window.__corvantaTest; const id = t.useProjectStore.getState().currentProjectId;
    if (!t.useViewStore.getState().privilegeShieldByProject.get(id)) t.useViewStore.getState().togglePrivilegeShield(id);`);

/** Records the page's writes of a preference key from now on. */
async function recordWrites(app, key) {
  await app.script(`window.__writes = [];
    const handler = window.webkit.messageHandlers.corvanta;
    window.__countedHandler = handler;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (text) => {
      try { const m = JSON.parse(text); if (m.name === "set_app_preference" && m.args.key === arguments[0]) window.__writes.push({ at: performance.now(), value: m.args.value }); } catch {}
      return post(text);
    };`, key);
  return () => app.script("return window.__writes");
}

test("each tab opens; a toggle, the theme tiles and both sliders change the map at once and after a restart", async () => {
  let app = await startOnMap();
  try {
    const dropped = await dropNewFiles(app, ["confidential-memo.txt", "notes.txt"], 300, 250);
    const a = dropped.find((n) => n.fileName === "confidential-memo.txt");
    const b = dropped.find((n) => n.fileName === "notes.txt");
    await ok(app.command("create_relationship", {
      projectId: app.projectId, sourceId: a.id, targetId: b.id, type: "Response to", bidirectional: false,
      controlX: (a.posX + b.posX) / 2 + 100, controlY: (a.posY + b.posY) / 2 + 40, startDx: 0, startDy: 0, endDx: 0, endDy: 0,
    }));
    await reloadMap(app);
    await showShields(app);
    const before = await waitFor(async () => {
      const map = await shownMap(app);
      return map && map.shields === 1 && map;
    }, "the matching card showed no shield");
    assert.deepEqual({ ...before, background: undefined }, { shields: 1, arrowWidth: 2, labelSize: 12, background: undefined, dark: false });
    assert.deepEqual(before.background, [0, "#ffffff", 1, "#f1f5f9"]);

    await openPreferences(app);
    const pages = {
      Canvas: "Grid visible by default",
      Appearance: "Arrow thickness",
      "Privilege Shield": "Sensitive terms",
      General: "Manage global defaults.",
      Updates: "Auto-check on launch",
    };
    for (const [name, text] of Object.entries(pages)) {
      await openTab(app, name);
      assert.ok((await panelText(app)).includes(text), `${name}: ${await panelText(app)}`);
    }

    // A toggle: paths no longer match, so the card loses its shield.
    await openTab(app, "Privilege Shield");
    await click(app, await windowPointIn(app, byText("label span span", "Match file paths"), "the path toggle"));
    await waitFor(async () => (await shownMap(app)).shields === 0, "the shield stayed after paths stopped matching");

    await openTab(app, "Appearance");
    await click(app, await windowPointIn(app, byText("[role=tabpanel] button[aria-pressed]", "Dark"), "the Dark tile"));
    await waitFor(async () => (await shownMap(app)).dark, "the dark theme did not show");
    await waitFor(async () => (await shownMap(app)).background?.[1] === "#1f2937", "the map kept its light background");
    // The ends of the tracks: the largest thickness and the smallest label size.
    await click(app, await windowPointIn(app, "() => document.querySelector('[data-testid=arrow-thickness-slider]')", "the thickness slider", 0.99));
    await click(app, await windowPointIn(app, "() => document.querySelector('[data-testid=arrow-label-size-slider]')", "the label slider", 0.01));
    await waitFor(async () => {
      const map = await shownMap(app);
      return map.arrowWidth === 5 && map.labelSize === 10;
    }, "the arrow did not follow the sliders");
    assert.ok((await panelText(app)).includes("5px") && (await panelText(app)).includes("10px"), await panelText(app));

    await waitFor(async () => (await stored(app, "arrow_label_font")) === "10", "the label size was not stored");
    assert.equal(await stored(app, "theme"), "dark");
    assert.equal(await stored(app, "arrow_thickness"), "5");
    assert.equal(await stored(app, "privilege_path_default"), "false");

    await app.close({ keepRoot: true });
    app = await startOnMap({ root: app.root });
    await showShields(app);
    await sleep(SETTLE_MS);
    const after = await waitFor(async () => {
      const map = await shownMap(app);
      return map && map.arrowWidth === 5 && map;
    }, "the stored thickness did not come back");
    assert.deepEqual(after, { shields: 0, arrowWidth: 5, labelSize: 10, background: [0, "#1f2937", 1, "#1a2332"], dark: true });

    // The dialog shows the stored theme too.
    await openPreferences(app);
    await openTab(app, "Appearance");
    const tiles = await app.script(
      "return [...document.querySelectorAll('[role=tabpanel] button[aria-pressed=true]')].map((b) => b.textContent)",
    );
    assert.deepEqual(tiles, ["Dark"]);
  } finally {
    await app.close();
  }
});

test("the terms editor adds the valid pieces, saves a second after the last change, keeps an edit closed within a second, and the reset brings the defaults back", async () => {
  const app = await startOnMap();
  try {
    await openPreferences(app);
    await openTab(app, "Privilege Shield");
    assert.deepEqual(await chips(app), DEFAULT_TERMS);
    const writes = await recordWrites(app, "privilege_terms");

    const field = await windowPointIn(app, "() => document.querySelector('[data-testid=privilege-term-input]')", "the terms field");
    await click(app, field);
    await xdotool("type", "--delay", 30, "a, b, c#d,,A");
    const pressed = await app.script("return performance.now()");
    await xdotool("key", "Return");
    await waitFor(async () => (await chips(app)).length === DEFAULT_TERMS.length + 2, "the terms were not added");
    assert.deepEqual(await chips(app), [...DEFAULT_TERMS, "a", "b"]);
    assert.equal(await app.script("return document.querySelector('[data-testid=privilege-term-input]').value"), "");
    assert.equal(await termsStatus(app), "Saving...");
    await waitFor(async () => (await termsStatus(app)) === "Saved", "the status did not reach Saved");
    const [write, ...more] = await writes();
    assert.equal(more.length, 0, JSON.stringify(more));
    assert.equal(write.value, [...DEFAULT_TERMS, "a", "b"].join(","));
    assert.ok(write.at - pressed >= 950, `written ${write.at - pressed} ms after Enter`);
    assert.equal(await stored(app, "privilege_terms"), write.value);

    // An edit, then Escape at once: the edit is written all the same.
    await click(app, await windowPointIn(app, "() => document.querySelector('[aria-label=\"Remove a\"]')", "the chip's remove button"));
    await app.pressKeys("Escape");
    await waitFor(async () => !(await dialogOpen(app)), "the dialog did not close");
    const kept = [...DEFAULT_TERMS, "b"].join(",");
    await waitFor(async () => (await stored(app, "privilege_terms")) === kept, "the edit made just before closing was lost");
    await sleep(1500);
    assert.equal((await writes()).length, 2);
    await openPreferences(app);
    assert.deepEqual(await chips(app), [...DEFAULT_TERMS, "b"]);

    await openTab(app, "General");
    await click(app, await windowPointIn(app, byText("button", "Reset all preferences"), "the reset button"));
    await click(app, await windowPointIn(app, byText("[role=dialog] button", "Reset"), "the confirmation's Reset"));
    await waitFor(
      () => app.script("return ![...document.querySelectorAll('[role=dialog]')].some((d) => d.textContent.includes('Reset preferences'))"),
      "the confirmation stayed open",
    );
    await openTab(app, "Privilege Shield");
    assert.deepEqual(await chips(app), DEFAULT_TERMS);
    assert.equal(await stored(app, "privilege_terms"), DEFAULT_TERMS.join(","));
  } finally {
    await app.close();
  }
});
