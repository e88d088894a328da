import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { startApp, waitFor, sleep, shootWindow } from "../support/app.js";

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

test("the window is titled with the product name", async () => {
  const app = await startApp();
  try {
    const id = await app.xwindow();
    const { stdout: name } = await run("xdotool", ["getwindowname", id]);
    assert.equal(name.trim(), "Corvanta");
    const { stdout: shown } = await run("xprop", ["-id", id, "_NET_WM_NAME"]);
    assert.equal(shown.trim(), '_NET_WM_NAME(UTF8_STRING) = "Corvanta"');
  } finally {
    await app.close();
  }
});

test("the About dialog chosen from the application menu shows the application's icon", async () => {
  const app = await startApp();
  try {
    const id = await app.xwindow();
    await run("xdotool", ["windowactivate", "--sync", id]);
    // The menu bar sits above the page: its first title is the application menu.
    const pageHeight = await app.script("return window.innerHeight");
    const { stdout } = await run("xdotool", ["getwindowgeometry", "--shell", id]);
    const windowHeight = Number(/HEIGHT=(\d+)/.exec(stdout)[1]);
    const menuBar = windowHeight - pageHeight;
    await run("xdotool", ["mousemove", "--window", id, 20, Math.round(menuBar / 2)]);
    await run("xdotool", ["click", "1"]);
    await sleep(300);
    await run("xdotool", ["key", "Down", "Return"]);
    const { stdout: found } = await run("xdotool", ["search", "--sync", "--onlyvisible", "--name", "^About Corvanta$"]);
    const about = found.trim().split("\n").pop();
    await sleep(500);

    const shot = await shootWindow(about);
    // The logo's dark blue square and its light-blue card, as the window icon draws them.
    let navy = 0;
    let accent = 0;
    for (let y = 0; y < shot.height; y++) {
      for (let x = 0; x < shot.width; x++) {
        const [r, g, b] = shot.pixel(x, y);
        if (r <= 16 && g <= 24 && b >= 18 && b <= 40 && b - r >= 12) navy++;
        if (Math.abs(r - 0x38) <= 20 && Math.abs(g - 0xbd) <= 20 && Math.abs(b - 0xf8) <= 20) accent++;
      }
    }
    assert.ok(navy >= 500, `no logo in the About dialog (${navy} dark blue pixels)`);
    assert.ok(accent >= 12, `no logo in the About dialog (${accent} light-blue pixels)`);
    await run("xdotool", ["key", "--window", about, "Escape"]);
  } finally {
    await app.close();
  }
});
