// Frame times of the map in the real application as projects grow. Run through
// bench/map-frames.sh (Xvfb, window manager, D-Bus). One application holds every map;
// each round shows each map in turn (a page reload) and measures its cases, so both sides
// of a ratio are measured minutes apart at most, under much the same load.
//
// Each map is a jittered grid of cards, ten columns by about ten rows per screen, so that every
// map shows about 100 cards at the stored viewport wherever it is; the bigger maps extend
// the grid in every direction. Each card has one arrow to a random card at most two grid
// steps away: random pairs over the whole map would send thousands of long arrows across
// any view and measure arrow drawing instead of the map's size.
//
// Gestures are mouse and wheel events dispatched on the stage's element, one an animation
// frame, and the frame intervals are taken in the same requestAnimationFrame loop. Real
// X pointer drags (xdotool) do not serve under Xvfb: while the button is held the page's
// animation frames stall for hundreds of milliseconds even on an empty map. The first
// frame after idle also comes 1.3-1.9 s late there, so the loop runs a while first.

import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ok, reloadPage, loadAverage, median, createRelationships, cardFiles } from "./app_setup.mjs";
import { startApp, waitFor, sleep } from "../e2e/support/app.js";

const ZOOM = 0.7;
const WARM_UP_MS = 2500;

let seed = 12345;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}


const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
function stats(intervals) {
  const sorted = [...intervals].sort((a, b) => a - b);
  return { median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95), frames: sorted.length };
}

async function canvasBox(app) {
  return app.script(`const map = document.querySelector("[data-testid=map-canvas]");
    if (!map) return null;
    const box = map.getBoundingClientRect();
    return { zoom: Number(map.dataset.zoom), panX: Number(map.dataset.panX), panY: Number(map.dataset.panY),
      left: box.left, top: box.top, width: box.width, height: box.height };`);
}

/** Cards and arrows the map layers hold now (what the canvas draws after culling). */
const drawnCounts = (app) =>
  app.script(`const stage = window.Konva && window.Konva.stages[0];
    if (!stage) return null;
    const count = (name) => { const layer = stage.findOne("." + name); return layer ? layer.getChildren().length : 0; };
    return { cards: count("nodes"), arrows: count("arrows") };`);


/**
 * Makes a project whose cards fill `cols` x `rows` grid cells around the origin; the
 * stored viewport shows the cells 0-9 in both directions, as the 100-card map does.
 */
async function buildMap(app, files, cols, rows, stepX, stepY) {
  const project = ok(await app.command("create_project", { payload: { name: `Map ${cols * rows}`, description: "" } }));
  const c0 = Math.floor((cols - 10) / 2);
  const r0 = Math.floor((rows - 10) / 2);
  const nodes = [];
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      nodes.push({
        path: files[(r * cols + c) % files.length],
        posX: Math.round((c - c0) * stepX + (random() - 0.5) * 10),
        posY: Math.round((r - r0) * stepY + (random() - 0.5) * 10),
        displayName: `card ${r}.${c}`,
      });
    }
  }
  const created = [];
  for (let i = 0; i < nodes.length; i += 5000) {
    created.push(...ok(await app.command("add_nodes", { payload: { projectId: project.id, nodes: nodes.slice(i, i + 5000) } })));
  }
  // created follows the order asked for, so grid neighbours are found by index.
  const pairs = [];
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      let tc, tr;
      do {
        tc = Math.min(cols - 1, Math.max(0, c + Math.floor(random() * 5) - 2));
        tr = Math.min(rows - 1, Math.max(0, r + Math.floor(random() * 5) - 2));
      } while (tc === c && tr === r);
      pairs.push([created[r * cols + c].id, created[tr * cols + tc].id]);
    }
  }
  await createRelationships(app, project.id, pairs);
  return { project, created };
}

/**
 * Makes the map the one the page opens (the most recently updated project), reloads the
 * page and waits until its cards are drawn.
 */
/** The map alone is measured: both side panels folded away, as a user would to see more of it. */
async function foldSidePanels(app) {
  await app.script(
    "const d = window.__corvantaTest.useDialogStore.getState(); d.setSidebarCollapsed(true); d.setInspectorCollapsed(true);",
  );
  await waitFor(async () => (await canvasBox(app))?.width > 1200, "the map did not take the window's width");
}

async function showMap(app, map) {
  ok(
    await app.command("update_project_viewport", {
      payload: { id: map.project.id, zoom: ZOOM, panX: 0, panY: 0, gridVisible: true },
    }),
  );
  await reloadPage(app);
  await foldSidePanels(app);
  await waitFor(
    async () =>
      (await drawnCounts(app))?.cards > 0 &&
      (await app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length")) === map.created.length,
    `the map of ${map.created.length} cards was not drawn`,
    { tries: 600 },
  );
  await sleep(1000);
}

// BENCH_PROFILE=1 adds where each frame's time goes: the page's own work on each event
// (handlers, store, React's render and commit, up to the microtasks after it), the time of
// each layer's scene and hit draws, and how many scene-graph nodes React changed.
const PROFILE = process.env.BENCH_PROFILE === "1";

/** In the page: wraps the layer draws and React's attribute changes once, counting them. */
const PROFILER = `if (!window.__profile) {
  const profile = (window.__profile = { draws: {}, changes: 0 });
  const layer = window.Konva.Layer.prototype;
  for (const kind of ["drawScene", "drawHit"]) {
    const draw = layer[kind];
    layer[kind] = function (...args) {
      const started = performance.now();
      try { return draw.apply(this, args); } finally {
        const key = (this.name() || "unnamed") + (kind === "drawHit" ? " hit" : "");
        const entry = (profile.draws[key] ??= { ms: 0, count: 0 });
        entry.ms += performance.now() - started;
        entry.count++;
      }
    };
  }
  const setAttrs = window.Konva.Node.prototype.setAttrs;
  window.Konva.Node.prototype.setAttrs = function (...args) { profile.changes++; return setAttrs.apply(this, args); };
}`;

/**
 * Plays the events one an animation frame, as browsers deliver pointer moves aligned to
 * frames, after a warm-up; answers the intervals between the frames of the gesture.
 */
async function playGesture(app, events) {
  if (PROFILE) await app.script(PROFILER);
  await app.script(
    `const [events, warmUpMs] = arguments;
     const gesture = (window.__gesture = { fired: 0 });
     const done = (result) => (gesture.result = result);
     const content = window.Konva.stages[0].content;
     const fire = ({ type, x, y, deltaY }) => {
       const init = { bubbles: true, cancelable: true, view: window, clientX: x, clientY: y, button: 0,
         buttons: type === "mouseup" ? 0 : 1 };
       content.dispatchEvent(type === "wheel" ? new WheelEvent("wheel", { ...init, buttons: 0, deltaY }) : new MouseEvent(type, init));
     };
     const profile = window.__profile;
     const work = [];
     const snapshot = () => profile && JSON.stringify(profile);
     let before = null;
     const started = performance.now();
     const times = [];
     const looks = new Set();
     let next = 0;
     const tick = (now) => {
       if (now - started < warmUpMs) return requestAnimationFrame(tick);
       times.push(now);
       const stage = window.Konva.stages[0];
       const dragged = [...window.Konva.DD._dragElements.values()].map(({ node }) => node.x());
       looks.add([stage.x(), stage.scaleX(), window.Konva.isDragging(), ...dragged].join(" "));
       if (profile && before) work.push({ before, after: snapshot() });
       if (next < events.length) {
         gesture.fired = next + 1;
         before = snapshot();
         const firedAt = performance.now();
         fire(events[next++]);
         if (profile) Promise.resolve().then(() => (work[work.length] = { handled: performance.now() - firedAt }));
         return requestAnimationFrame(tick);
       }
       done({ intervals: times.slice(1).map((t, i) => t - times[i]), looks: looks.size, work });
     };
     requestAnimationFrame(tick);`,
    events,
    WARM_UP_MS,
  );
  const started = Date.now();
  let gesture;
  for (;;) {
    // As text: the driver now and then fails to pass the object back while frames run.
    let text = null;
    for (let attempt = 0; text === null && attempt < 5; attempt++) {
      text = await app.script("return JSON.stringify(window.__gesture)").catch(() => null);
      if (text === null) await sleep(100);
    }
    if (text === null) throw new Error("the page did not answer about the gesture");
    gesture = JSON.parse(text);
    if (gesture.result) break;
    if (Date.now() - started > 120000) throw new Error(`the gesture stalled after ${gesture.fired} of ${events.length} events`);
    await sleep(250);
  }
  const { intervals, looks, work } = gesture.result;
  // The stage's transform, the drag state or the dragged card must have changed on the way.
  if (looks < 3) throw new Error("the gesture changed nothing on the map");
  return { ...stats(intervals), profile: PROFILE ? frameProfile(work) : null };
}

/** Per frame of the gesture: the median handling time, and draws and changes on average. */
function frameProfile(work) {
  const handled = work.filter((w) => "handled" in w).map((w) => w.handled);
  const frames = work.filter((w) => "before" in w).map((w) => ({ before: JSON.parse(w.before), after: JSON.parse(w.after) }));
  const draws = {};
  let changes = 0;
  for (const { before, after } of frames) {
    changes += after.changes - before.changes;
    for (const [key, entry] of Object.entries(after.draws)) {
      const was = before.draws[key] ?? { ms: 0, count: 0 };
      const sum = (draws[key] ??= { ms: 0, count: 0 });
      sum.ms += entry.ms - was.ms;
      sum.count += entry.count - was.count;
    }
  }
  const n = Math.max(1, frames.length);
  const layers = Object.entries(draws)
    .filter(([, d]) => d.count > 0)
    .map(([key, d]) => `${key} ${(d.ms / n).toFixed(1)} ms x${(d.count / n).toFixed(2)}`)
    .join(", ");
  return `handling median ${stats(handled).median?.toFixed(1) ?? "-"} ms; per frame: ${layers || "no draws"}; ${(changes / n).toFixed(1)} node changes`;
}

/** Presses at the point, moves right then back to it, one step a frame, and releases. */
function dragEvents(start, steps, dx) {
  const events = [{ type: "mousemove", ...start }, { type: "mousedown", ...start }];
  for (let i = 1; i <= steps; i++) events.push({ type: "mousemove", x: start.x + i * dx, y: start.y });
  for (let i = steps - 1; i >= 0; i--) events.push({ type: "mousemove", x: start.x + i * dx, y: start.y });
  events.push({ type: "mouseup", ...start });
  return events;
}

function wheelEvents(point, ticks) {
  const events = [{ type: "mousemove", ...point }];
  for (let i = 0; i < ticks; i++) events.push({ type: "wheel", ...point, deltaY: -100 });
  for (let i = 0; i < ticks; i++) events.push({ type: "wheel", ...point, deltaY: 100 });
  return events;
}

/**
 * The first client point of a scan over the middle of the view whose topmost shape passes
 * the test (Konva's hit test, as a press would find it).
 */
async function findPoint(app, wanted) {
  // Konva's hit map is drawn with the layers: wait for two frames so that it holds the map.
  await app.session.executeAsyncScript(
    "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));",
    [],
  );
  const point = await app.script(
    `const [wanted] = arguments;
     const stage = window.Konva.stages[0];
     const box = stage.content.getBoundingClientRect();
     for (let y = box.height * 0.3; y < box.height * 0.7; y += 7) {
       for (let x = box.width * 0.2; x < box.width * 0.5; x += 11) {
         const shape = stage.getIntersection({ x, y });
         const layer = shape && shape.getLayer().name();
         if (wanted === "background") {
           if (!shape || layer === "grid") return { x: box.left + x, y: box.top + y };
           continue;
         }
         // A card: pressed where its name stands, clear of its anchors and of arrows.
         const card = layer === "nodes" && shape.findAncestor(".node-card", true);
         if (!card) continue;
         const corner = card.getAbsolutePosition();
         const at = { x: corner.x + 100 * stage.scaleX(), y: corner.y + 25 * stage.scaleY() };
         const hit = stage.getIntersection(at);
         if (hit && hit.findAncestor(".node-card", true) === card) return { x: box.left + at.x, y: box.top + at.y };
       }
     }
     return null;`,
    wanted,
  );
  if (!point) throw new Error(`no ${wanted} point in view`);
  return point;
}

async function panAndZoom(app) {
  const drawn = await drawnCounts(app);
  let start = await findPoint(app, "background");
  let pan;
  try {
    pan = await playGesture(app, dragEvents(start, 60, 6));
  } catch (error) {
    // A press that started no stage drag is tried once more from a fresh point.
    if (!String(error.message).includes("changed nothing")) throw error;
    console.log("# the pan changed nothing; trying once more");
    start = await findPoint(app, "background");
    pan = await playGesture(app, dragEvents(start, 60, 6));
  }
  const zoom = await playGesture(app, wheelEvents(start, 20));
  return { pan, zoom, drawn };
}

async function dragCard(app) {
  return playGesture(app, dragEvents(await findPoint(app, "card"), 60, 4));
}

/**
 * Types a query into the search field one character at a time, as the field's own input
 * events, and answers for each character the time from the event to the second animation
 * frame after it (the frame that shows its result has been painted by then). The field is
 * cleared at the end.
 */
async function typeQuery(app, query) {
  const text = await app.session.executeAsyncScript(
    `const [query, done] = arguments;
     const field = document.getElementById("search-input");
     const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
     const times = [];
     const step = (i) => {
       if (i === query.length) {
         setValue.call(field, "");
         field.dispatchEvent(new Event("input", { bubbles: true }));
         return done(JSON.stringify(times));
       }
       const started = performance.now();
       setValue.call(field, query.slice(0, i + 1));
       field.dispatchEvent(new Event("input", { bubbles: true }));
       requestAnimationFrame(() => requestAnimationFrame(() => {
         times.push(performance.now() - started);
         setTimeout(() => step(i + 1), 50);
       }));
     };
     field.focus();
     step(0);`,
    [query],
  );
  await sleep(500);
  return stats(JSON.parse(text));
}

/** Flips the current project's critical path or privilege shield as the root's toggles do. */
async function toggleOverlay(app, which) {
  await app.script(
    `const t = window.__corvantaTest;
     const id = t.useProjectStore.getState().currentProjectId;
     const view = t.useViewStore.getState();
     if (arguments[0] === "critical") view.toggleCriticalPath(id); else view.togglePrivilegeShield(id);`,
    which,
  );
}

/** The longest frame among the frames right after the critical path is turned on. */
async function criticalToggleFrame(app) {
  const result = await app.session.executeAsyncScript(
    `const done = arguments[0];
     const t = window.__corvantaTest;
     const id = t.useProjectStore.getState().currentProjectId;
     const times = [];
     let toggled = false;
     const tick = (now) => {
       times.push(now);
       if (!toggled && times.length === 10) {
         toggled = true;
         t.useViewStore.getState().toggleCriticalPath(id);
       }
       if (times.length < 40) return requestAnimationFrame(tick);
       const intervals = times.slice(10).map((time, i) => time - times[9 + i]);
       done(Math.max(...intervals));
     };
     requestAnimationFrame(tick);`,
    [],
  );
  return result;
}

/**
 * Time to the first full draw of a freshly loaded map, in ms from the reload's navigation
 * start (performance.now()'s origin). A watcher is installed in the new page as soon as the
 * driver reaches it: a 2 ms timer notes when both card and arrow layers hold children (the
 * node and relationship lists are in the stores and rendered), and the first animation
 * frame after that is when Konva has drawn them (its draw is queued for that frame before
 * ours, so the time is taken once it is done). If the watcher came too late, the run
 * is repeated.
 */
async function firstDraw(app) {
  for (let attempt = 0; attempt < 3; attempt++) {
    const origin = await app.script("return performance.timeOrigin");
    await app.script("setTimeout(() => location.reload(), 0)");
    const installed = await waitFor(
      () =>
        app
          .script(
            `if (performance.timeOrigin === arguments[0]) return false;
             if (window.__watch) return window.__watch;
             const stage = window.Konva && window.Konva.stages[0];
             const count = (name) => { const layer = stage && stage.findOne("." + name); return layer ? layer.getChildren().length : 0; };
             const watch = (window.__watch = { installedAt: performance.now(), late: count("nodes") > 0 && count("arrows") > 0 });
             const timer = setInterval(() => {
               const st = window.Konva && window.Konva.stages[0];
               const has = (name) => { const layer = st && st.findOne("." + name); return layer ? layer.getChildren().length : 0; };
               if (has("nodes") > 0 && has("arrows") > 0) {
                 clearInterval(timer);
                 watch.rendered = performance.now();
                 requestAnimationFrame(() => { watch.drawn = performance.now(); });
               }
             }, 2);
             return watch;`,
            origin,
          )
          .catch(() => false),
      "the page did not reload",
      { pauseMs: 5, tries: 4000 },
    );
    if (installed.late) continue;
    const watch = await waitFor(() => app.script("return window.__watch.drawn !== undefined && window.__watch"), "no draw", {
      tries: 300,
    });
    return watch;
  }
  throw new Error("the watcher never reached the page before the cards were drawn");
}

/**
 * The window regains the focus while the map shows: the page may refresh every node's
 * "missing" flag then. One of the map's files is gone from disk, so a refresh has flags
 * to change. Frames are taken from one second before the focus until one second after
 * the node list last changed (or five seconds without a change); answers their worst and
 * median intervals and when the list changed, if it did.
 */
async function refocus(app) {
  await app.script(
    `const [warmUpMs] = arguments;
     const store = window.__corvantaTest.useNodeStore;
     const watch = (window.__refocus = {});
     let changedAt = null;
     const unsubscribe = store.subscribe(() => (changedAt = performance.now()));
     const started = performance.now();
     let focusAt = null;
     const times = [];
     const tick = (now) => {
       if (now - started < warmUpMs) return requestAnimationFrame(tick);
       times.push(now);
       if (focusAt === null && now - times[0] >= 1000) {
         focusAt = performance.now();
         window.dispatchEvent(new FocusEvent("focus"));
       }
       const quiet = changedAt === null ? focusAt !== null && now - focusAt > 5000 : now - changedAt > 1000;
       if (!quiet) return requestAnimationFrame(tick);
       unsubscribe();
       const intervals = times.slice(1).map((t, i) => t - times[i]);
       watch.result = {
         intervals,
         changedAfter: changedAt === null ? null : changedAt - focusAt,
         missing: store.getState().nodes.filter((node) => node.missing).length,
       };
     };
     requestAnimationFrame(tick);`,
    WARM_UP_MS,
  );
  const result = await waitFor(
    () => app.script("return window.__refocus.result ? JSON.stringify(window.__refocus.result) : null").catch(() => null),
    "the focus case did not finish",
    { tries: 600, pauseMs: 100 },
  );
  const { intervals, changedAfter, missing } = JSON.parse(result);
  return { ...stats(intervals), worst: Math.max(...intervals), changedAfter, missing };
}

function line(name, figure, reference, pass, extra = "") {
  console.log(`${name.padEnd(44)} ${figure.padEnd(34)} ${reference.padEnd(34)} ${pass ? "PASS" : "OVER"}${extra}`);
}
const ms = (value) => `${value.toFixed(1)} ms`;
const ROUNDS = 3;
// Ten characters that match some cards at every step ("card 1" ... "card 12.3").
const SEARCH_QUERY = "card 12.3 ";

// BENCH_CASES=pan,drag,draw,focus,overlays,search runs only the named cases (the 100-card reference always runs).
const cases = new Set((process.env.BENCH_CASES || "pan,drag,draw,focus,overlays,search").split(","));

/**
 * Both sides of a ratio in each round, then the medians of the rounds: a busy machine
 * slows the rounds unevenly, and each ratio compares figures taken minutes apart at most.
 */
function ratioLine(name, target, small, big) {
  const a = median(small);
  const b = median(big);
  const each = small.map((s, i) => (big[i] / s).toFixed(2)).join(", ");
  line(name, `median ${ms(b)} vs ${ms(a)}: ${(b / a).toFixed(2)}x`, `<= ${target}x (100 cards)`, b <= target * a, `  [rounds: ${each}]`);
}

async function main() {
  const work = mkdtempSync(join(tmpdir(), "corvanta-map-bench-"));
  const files = cardFiles(work);
  const app = await startApp();
  try {
    await foldSidePanels(app);
    // The empty map's size at the stored zoom sets the grid step: one screen holds ten columns of cells.
    const box = await waitFor(async () => {
      const b = await canvasBox(app);
      return b && b.width > 1 && b.height > 1 && b;
    }, "no map canvas");
    // A row is at least a card's hover margin (20 units each side of its 200 by 80) and a gap
    // high, so that presses on the background find it between the rows.
    const layout = { stepX: box.width / ZOOM / 10, stepY: Math.max(box.height / ZOOM / 10, 140) };
    const ref = await buildMap(app, files, 10, 10, layout.stepX, layout.stepY);
    const big = cases.has("pan") || cases.has("focus") || cases.has("search") ? await buildMap(app, files, 142, 141, layout.stepX, layout.stepY) : null;
    const mid = cases.has("drag") || cases.has("draw") ? await buildMap(app, files, 71, 71, layout.stepX, layout.stepY) : null;
    // A third of these cards' paths hold a default privilege term.
    const overlayFiles = files.slice(0, 21).map((file, i) => (i % 3 === 0 ? file.replace("file-", "attorney-") : file));
    for (const file of overlayFiles) writeFileSync(file, "card\n");
    const marked = cases.has("overlays") ? await buildMap(app, overlayFiles, 71, 71, layout.stepX, layout.stepY) : null;
    console.log(`# canvas ${box.width}x${box.height} px at zoom ${ZOOM}; ${ROUNDS} rounds, each case on every map in turn`);

    const shown = (g) => `${g.drawn.cards} cards, ${g.drawn.arrows} arrows drawn`;
    const report = (name, g) => {
      console.log(`#   ${name}: median ${ms(g.median)} p95 ${ms(g.p95)} (${g.frames} frames)`);
      if (g.profile) console.log(`#     ${g.profile}`);
    };
    const figures = {
      refPan: [], bigPan: [], refZoom: [], bigZoom: [], refDrag: [], midDrag: [], draws: [], focus: [],
      plainDrag: [], overlayDrag: [], markedPan: [], criticalFrame: [], refTyping: [], bigTyping: [],
    };
    for (let round = 1; round <= ROUNDS; round++) {
      console.log(`# round ${round}, load ${loadAverage()}`);
      await showMap(app, ref);
      const refGestures = await panAndZoom(app);
      report(`pan, ${ref.created.length} cards (${shown(refGestures)})`, refGestures.pan);
      report(`zoom, ${ref.created.length} cards`, refGestures.zoom);
      figures.refPan.push(refGestures.pan.median);
      figures.refZoom.push(refGestures.zoom.median);
      if (cases.has("drag")) {
        const drag = await dragCard(app);
        report(`drag, ${ref.created.length} cards`, drag);
        figures.refDrag.push(drag.median);
      }
      if (cases.has("search")) {
        const typing = await typeQuery(app, SEARCH_QUERY);
        report(`typing a query, ${ref.created.length} cards`, typing);
        figures.refTyping.push(typing.median);
      }
      if (cases.has("pan")) {
        await showMap(app, big);
        const bigGestures = await panAndZoom(app);
        report(`pan, ${big.created.length} cards (${shown(bigGestures)})`, bigGestures.pan);
        report(`zoom, ${big.created.length} cards`, bigGestures.zoom);
        figures.bigPan.push(bigGestures.pan.median);
        figures.bigZoom.push(bigGestures.zoom.median);
      }
      if (cases.has("drag") || cases.has("draw")) await showMap(app, mid);
      if (cases.has("drag")) {
        const drag = await dragCard(app);
        report(`drag one card among ${mid.created.length}`, drag);
        figures.midDrag.push(drag.median);
      }
      if (cases.has("draw")) {
        const draw = await firstDraw(app);
        console.log(`#   first full draw, ${mid.created.length} cards: ${ms(draw.drawn)} (rendered ${ms(draw.rendered)})`);
        figures.draws.push(draw.drawn);
      }
      if (cases.has("overlays")) {
        await showMap(app, marked);
        const plain = await dragCard(app);
        report(`drag among ${marked.created.length}, overlays off`, plain);
        figures.plainDrag.push(plain.median);
        const pan = (await panAndZoom(app)).pan;
        figures.markedPan.push(pan.median);
        await toggleOverlay(app, "shield");
        await sleep(1000);
        const frame = await criticalToggleFrame(app);
        console.log(`#   critical path turned on, ${marked.created.length} cards: longest frame ${ms(frame)} (pan ${ms(pan.median)})`);
        figures.criticalFrame.push(frame);
        await sleep(1000);
        const both = await dragCard(app);
        report(`drag among ${marked.created.length}, critical path and shield on`, both);
        figures.overlayDrag.push(both.median);
        await toggleOverlay(app, "critical");
        await toggleOverlay(app, "shield");
      }
      if (cases.has("search")) {
        await showMap(app, big);
        const typing = await typeQuery(app, SEARCH_QUERY);
        report(`typing a query, ${big.created.length} cards`, typing);
        figures.bigTyping.push(typing.median);
      }
      if (cases.has("focus")) {
        await showMap(app, big);
        rmSync(files[0]);
        try {
          const focus = await refocus(app);
          const change =
            focus.changedAfter === null ? "the node list did not change" : `the node list changed ${ms(focus.changedAfter)} after it, ${focus.missing} missing`;
          console.log(
            `#   focus regained, ${big.created.length} cards: worst frame ${ms(focus.worst)}, median ${ms(focus.median)} (${focus.frames} frames); ${change}`,
          );
          figures.focus.push(focus);
        } finally {
          writeFileSync(files[0], "card 0\n");
        }
      }
    }

    console.log(`# medians of ${ROUNDS} rounds, load ${loadAverage()}`);
    if (cases.has("pan")) {
      ratioLine(`pan, ${big.created.length} cards`, 1.5, figures.refPan, figures.bigPan);
      console.log(`# zoom (no target): ${big.created.length} cards median ${ms(median(figures.bigZoom))}; 100 cards ${ms(median(figures.refZoom))}`);
    }
    if (cases.has("drag")) ratioLine(`drag one card among ${mid.created.length}`, 1.25, figures.refDrag, figures.midDrag);
    if (cases.has("draw")) {
      const best = Math.min(...figures.draws);
      line(`first full draw, ${mid.created.length} cards`, `${ms(best)} (best of ${figures.draws.length})`, "< 1000 ms from navigation start", best < 1000);
    }
    if (cases.has("search")) ratioLine(`typing a query, ${big.created.length} cards`, 2, figures.refTyping, figures.bigTyping);
    if (cases.has("overlays")) {
      const name = `drag among ${marked.created.length}, critical path and shield on`;
      const a = median(figures.plainDrag);
      const b = median(figures.overlayDrag);
      line(name, `median ${ms(b)} vs ${ms(a)}: ${(b / a).toFixed(2)}x`, "<= 1.25x (both off)", b <= 1.25 * a);
      const frame = median(figures.criticalFrame);
      const pan = median(figures.markedPan);
      line("critical path turned on: longest frame", `${ms(frame)} vs pan ${ms(pan)}: ${(frame / pan).toFixed(2)}x`, "<= 2x (pan frame)", frame <= 2 * pan);
    }
    if (cases.has("focus")) {
      const worst = median(figures.focus.map((f) => f.worst));
      const typical = median(figures.focus.map((f) => f.median));
      const changed = figures.focus.filter((f) => f.changedAfter !== null).length;
      console.log(
        `focus regained, ${big.created.length} cards (no target): worst frame ${ms(worst)}, median frame ${ms(typical)};` +
          ` the node list changed in ${changed} of ${figures.focus.length} rounds`,
      );
    }
  } finally {
    await app.close().catch(() => undefined);
    rmSync(work, { recursive: true, force: true });
  }
}

await main();
