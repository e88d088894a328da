import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { startApp, waitFor, sleep } from "../support/app.js";

const run = promisify(execFile);

test("menu accelerators reach the page as their menu events with payload null", async () => {
  const app = await startApp();
  try {
    const cases = [
      ["ctrl+shift+s", "menu://toggle-sidebar"],
      ["ctrl+plus", "menu://zoom-in"],
      ["ctrl+minus", "menu://zoom-out"],
      ["ctrl+0", "menu://zoom-fit"],
      ["ctrl+shift+slash", "menu://show-search-help"],
      ["ctrl+alt+p", "menu://toggle-privilege"],
      ["ctrl+alt+g", "menu://toggle-snap"],
      ["Escape", "menu://deselect-all"],
    ];
    await app.recordEvents([...cases.map(([, event]) => event), "menu://export-pdf-report"]);
    await app.isolateKeysFromPage();
    for (const [keys] of cases) await app.pressKeys(keys);
    const events = await waitFor(async () => {
      const seen = await app.recorded();
      return seen.length >= cases.length && seen;
    }, "not every menu event arrived");
    assert.deepEqual(
      events,
      cases.map(([, name]) => ({ name, payload: null })),
    );
  } finally {
    await app.close();
  }
});

test("keys the page handles stay in the page; the others reach the menu", async () => {
  const app = await startApp();
  try {
    await app.recordEvents(["menu://show-shortcuts", "menu://select-all"]);
    await app.isolateKeysFromPage();
    await app.script(`
      const field = document.createElement("input");
      field.id = "probe";
      document.body.append(field);
      field.value = "abc";
      field.focus();`);
    await app.pressKeys("question");
    await app.pressKeys("ctrl+a");
    await sleep(300);
    const field = await app.script(`const f = document.getElementById("probe");
      return { value: f.value, selected: [f.selectionStart, f.selectionEnd] };`);
    assert.deepEqual(field, { value: "abc?", selected: [0, 4] });
    assert.deepEqual(await app.recorded(), []);

    // Outside a field nothing handles "?", so the menu's bare accelerator does.
    await app.script(`document.getElementById("probe").blur();`);
    await app.pressKeys("question");
    const events = await waitFor(async () => {
      const seen = await app.recorded();
      return seen.length > 0 && seen;
    }, "no menu event arrived");
    assert.deepEqual(events, [{ name: "menu://show-shortcuts", payload: null }]);
  } finally {
    await app.close();
  }
});

test("a file drop reaches the page as app://file-drop", async () => {
  const app = await startApp();
  try {
    await app.recordEvents(["app://file-drop", "app://file-drop-hover", "app://file-drop-cancelled"]);
    const drag = (args) => app.request({ kind: "test", operation: "drag", args });
    const paths = [`${app.home}/a.pdf`, `${app.home}/.DS_Store`];
    await drag({ phase: "enter", paths, x: 10, y: 20 });
    await drag({ phase: "over", x: 11, y: 21 });
    await drag({ phase: "drop", paths, x: 120.5, y: 80 });
    const events = await waitFor(async () => {
      const seen = await app.recorded();
      return seen.length >= 3 && seen;
    }, "the drag events did not arrive");
    assert.deepEqual(events, [
      { name: "app://file-drop-hover", payload: { paths, position: { x: 10, y: 20 } } },
      { name: "app://file-drop-hover", payload: { paths: [], position: { x: 11, y: 21 } } },
      { name: "app://file-drop", payload: { paths, position: { x: 120.5, y: 80 } } },
    ]);
  } finally {
    await app.close();
  }
});

test("the window opens maximized and keeps its minimum size", async () => {
  const app = await startApp();
  try {
    const id = await app.xwindow();
    const state = await waitFor(async () => {
      const { stdout } = await run("xprop", ["-id", id, "_NET_WM_STATE"]);
      return stdout.includes("_NET_WM_STATE_MAXIMIZED_VERT") && stdout.includes("_NET_WM_STATE_MAXIMIZED_HORZ") && stdout;
    }, "the window is not maximized");
    assert.ok(state);

    await app.session.setWindowRect(null, null, 600, 400);
    const rect = await waitFor(async () => {
      const r = await app.session.getWindowRect();
      return r.width < 1500 && r;
    }, "the window did not leave the maximized state");
    assert.ok(rect.width >= 1100 && rect.height >= 680, JSON.stringify(rect));
  } finally {
    await app.close();
  }
});
