// PNG export of a 5,000-card map in the real application, from the press on Export to the
// file written. Run through bench/map-export.sh (Xvfb, window manager, D-Bus). The options
// dialog is opened from the top bar and confirmed with the real pointer, the native save
// dialog answered with a real key. The time the save dialog waits for the user is left
// out: the page notes when it asks the dialog and when the answer comes, and the figure is
// (ask − press) + (overlay gone − answer). Three runs back to back in one application. The
// capture's workers start when the options dialog opens, so whatever of their start-up falls
// before the press on Export is not counted, as a user waiting on the dialog would not see it.
// Memory is the web process's peak resident size during each export (its peak reset just
// before the press, from what it held then), against the picture's raw RGBA pixels.

import { mkdtempSync, readFileSync, rmSync, existsSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ok, reloadPage, loadAverage, createRelationships, cardFiles, median } from "./app_setup.mjs";
import { startApp, waitFor, sleep } from "../e2e/support/app.js";
import { peakBytesOf, residentBytesOf, resetPeak, webProcessOf } from "./web_process.mjs";
import { answerSave } from "../e2e/support/file_chooser.js";
import { clickOn } from "../e2e/support/page_input.js";
import { clickMenuItem, openMenu, waitForMenuClosed } from "../e2e/support/topbar.js";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const TARGET_MS = 3500;
const TARGET_PEAK = 1.2 * 1024 ** 3;
const GIB = 1024 ** 3;
const COLS = 50;
const ROWS = 100;



/** A grid of cards a little apart, each with an arrow to its right-hand neighbour. */
async function buildMap(app, files) {
  const project = ok(await app.command("create_project", { payload: { name: "Export bench", description: "" } }));
  const nodes = [];
  for (let r = 0; r < ROWS; r++) {
    for (let c = 0; c < COLS; c++) {
      nodes.push({ path: files[(r * COLS + c) % files.length], posX: c * 260, posY: r * 130, displayName: `card ${r}.${c}` });
    }
  }
  const created = ok(await app.command("add_nodes", { payload: { projectId: project.id, nodes } }));
  const pairs = [];
  for (let i = 0; i < created.length; i++) if ((i + 1) % COLS !== 0) pairs.push([created[i].id, created[i + 1].id]);
  await createRelationships(app, project.id, pairs, "exhibit");
  ok(await app.command("update_project_viewport", { payload: { id: project.id, zoom: 0.7, panX: 0, panY: 0, gridVisible: true } }));
  await reloadPage(app);
  await waitFor(
    () => app.script("const t = window.__corvantaTest; return !!t && t.useNodeStore.getState().nodes.length === arguments[0]", created.length),
    "the map did not load",
    { tries: 600 },
  );
  await sleep(2000);
  return created.length;
}

/** In the page: notes the press on Export, the save dialog's ask and answer, and the overlay's end. */
const TIMER = `window.__exportTimes = {};
  const times = window.__exportTimes;
  window.__captureLog = [];
  if (!window.__loggedCapture) {
    window.__loggedCapture = true;
    const log = console.log.bind(console);
    console.log = (...args) => {
      if (typeof args[0] === "string" && args[0].startsWith("[capture]")) window.__captureLog.push(args.join(" "));
      return log(...args);
    };
  }
  document.addEventListener("click", (event) => {
    if (event.target.closest && event.target.closest("[data-testid=export-options-dialog] button")?.textContent === "Export") {
      times.pressed = performance.now();
    }
  }, true);
  if (!window.__timedHandler) {
    const handler = window.webkit.messageHandlers.corvanta;
    window.__timedHandler = handler;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (text) => {
      let save = false;
      try { const m = JSON.parse(text); save = m.kind === "plugin" && m.plugin === "dialog" && m.operation === "save"; } catch {}
      if (!save) return post(text);
      window.__exportTimes.asked = performance.now();
      const answer = post(text);
      answer.then(() => (window.__exportTimes.answered = performance.now()), () => {});
      return answer;
    };
  }
  new MutationObserver((_, observer) => {
    if (times.answered && !document.querySelector("[data-testid=busy-overlay]")) {
      times.done = performance.now();
      observer.disconnect();
    }
  }).observe(document.body, { childList: true, subtree: true });`;

async function exportPng(app, file, web) {
  await app.script(TIMER);
  await openMenu(app, "File");
  await clickMenuItem(app, "PNGCtrl+Shift+N");
  await waitForMenuClosed(app);
  const before = residentBytesOf(web);
  resetPeak(web);
  await clickOn(app, "[data-testid=export-options-dialog] button", { text: "Export" });
  await answerSave();
  const times = await waitFor(() => app.script("const t = window.__exportTimes; return t.done ? t : null"), "the export did not end", {
    tries: 1200,
  });
  const peak = peakBytesOf(web);
  const profile = await app.script("return window.__captureLog");
  if (!existsSync(file)) throw new Error("no file written");
  const png = readFileSync(file);
  const size = [png.readUInt32BE(16), png.readUInt32BE(20)];
  if (process.env.BENCH_KEEP) writeFileSync(process.env.BENCH_KEEP, png);
  rmSync(file);
  return {
    ms: times.asked - times.pressed + (times.done - times.answered),
    capture: times.asked - times.pressed,
    size,
    bytes: png.length,
    before,
    peak,
    profile,
  };
}

async function main() {
  const work = process.env.BENCH_WORK ?? mkdtempSync(join(tmpdir(), "corvanta-export-bench-"));
  const files = cardFiles(work);
  const app = await startApp();
  try {
    const cards = await buildMap(app, files);
    const file = join(app.home, "Downloads", "Export bench.png");
    const web = webProcessOf(app.pid);
    const figures = [];
    const peaks = [];
    let raw = 0;
    for (let round = 1; round <= RUNS; round++) {
      const load = loadAverage();
      const result = await exportPng(app, file, web);
      figures.push(result.ms);
      peaks.push(result.peak);
      raw = result.size[0] * result.size[1] * 4;
      console.log(
        `# run ${round}: ${Math.round(result.ms)} ms (capture ${Math.round(result.capture)} ms, writing ${Math.round(result.ms - result.capture)} ms), ` +
          `${result.size[0]}x${result.size[1]} px, ${(result.bytes / 1048576).toFixed(1)} MiB, ` +
          `web process ${(result.before / GIB).toFixed(2)} GiB before, peak ${(result.peak / GIB).toFixed(2)} GiB, load ${load}`,
      );
      // The capture's own profile, as the page logged it: its phases summed per worker.
      for (const line of result.profile ?? []) console.log(`#   ${line}`);
      await sleep(1000);
    }
    const [time, peak] = [median(figures), median(peaks)];
    console.log(`PNG export, ${cards} cards: median ${Math.round(time)} ms, target < ${TARGET_MS} ms: ${time < TARGET_MS ? "PASS" : "OVER"} (load ${loadAverage()})`);
    console.log(
      `web process peak during the export: median ${(peak / GIB).toFixed(2)} GiB, ${(peak / raw).toFixed(2)}x the picture's raw pixels ` +
        `(${(raw / GIB).toFixed(2)} GiB), target < ${(TARGET_PEAK / GIB).toFixed(1)} GiB: ${peak < TARGET_PEAK ? "PASS" : "OVER"}`,
    );
  } finally {
    await app.close();
    rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
