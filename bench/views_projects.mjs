// The generated views and the project list in the real application. Run through
// bench/views-projects.sh (Xvfb, window manager, D-Bus).
//
// Views: a tree and a timeline of a 10,000-entry folder, generated from the folder card's
// dialog. Each generation is split at the moment the command's answer reaches the page:
// before it, the native command and the bridge hop ("native"); after it, the page's own
// share up to the first frame drawn with the new cards ("page"). The target is page <=
// native; the frame is the first draw of the card layer after the node list changed. A
// second generation of the same view replaces the first: the card layer's draws and the
// node-list changes between the answer and a quiet second are counted, so that a second
// full re-render would show.
//
// Project list: 1,000 projects. The longest frame while the sidebar opens with the whole
// list, and while the user switches project twenty times from it, against 100 ms; the same
// on a list of 21 first, for what the map and the window cost on their own.

import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { ok, reloadPage, loadAverage, median } from "./app_setup.mjs";
import { startApp, waitFor, sleep } from "../e2e/support/app.js";

const ROUNDS = 3;
const FOLDERS = 100;
const FILES_PER_FOLDER = 99; // with the folders themselves, 10,000 entries
const PROJECTS = 1000;
const SWITCHES = 20;
const ms = (value) => `${value.toFixed(1)} ms`;
const timeCommandTool =
  process.env.CORVANTA_TIME_COMMAND ?? join(dirname(fileURLToPath(import.meta.url)), "../build/time_command");

/** The command's own time, natively, on the app's database. */
function nativeCommandMs(app, name, args) {
  const out = execFileSync(timeCommandTool, [name, JSON.stringify(args), "1"], { env: app.env, maxBuffer: 1 << 20 });
  return JSON.parse(out.toString()).ms[0];
}

/** The same command from the page: sent to its answer parsed, as the stores call it. */
async function pageCommandMs(app, name, args) {
  const ms = await app.session.executeAsyncScript(
    `const [name, args, done] = arguments;
     const started = performance.now();
     window.__corvantaTest.invokeCommand(name, args).then(() => done(performance.now() - started), (e) => done(String(e)));`,
    [name, args],
  );
  if (typeof ms !== "number") throw new Error(`${name}: ${ms}`);
  return ms;
}

/**
 * Each view's answer in the page against the same regeneration natively, alternating, on a
 * project whose map stays closed (what is measured is the answer's way, not the drawing).
 */
async function answerRatios(app, projectId, rootNodeId) {
  const cases = {
    tree: ["generate_tree_view", { payload: { projectId, rootNodeId, direction: "right" } }],
    timeline: ["generate_timeline_view", { payload: { projectId, rootNodeId, sortBy: "modified", direction: "right" } }],
  };
  const figures = {};
  for (const [kind, [name, args]] of Object.entries(cases)) {
    const native = [];
    const page = [];
    await pageCommandMs(app, name, args); // the first generation makes the view; the timed ones replace it
    for (let round = 1; round <= ROUNDS; round++) {
      native.push(nativeCommandMs(app, name, args));
      page.push(await pageCommandMs(app, name, args));
    }
    await app.command(`clear_${kind}_view`, { projectId, rootNodeId });
    figures[kind] = { native: median(native), page: median(page) };
  }
  return figures;
}


function makeFolder(root) {
  const folder = join(root, "case");
  for (let f = 0; f < FOLDERS; f++) {
    const sub = join(folder, `part-${String(f).padStart(3, "0")}`);
    mkdirSync(sub, { recursive: true });
    for (let i = 0; i < FILES_PER_FOLDER; i++) writeFileSync(join(sub, `doc-${i}.txt`), `${f}.${i}\n`);
  }
  return folder;
}


async function openProject(app, projectId, nodeCount) {
  await app.script("window.__corvantaTest.useProjectStore.getState().setCurrentProject(arguments[0])", projectId);
  await waitFor(
    async () => (await app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length")) === nodeCount,
    "the project's nodes did not load",
    { tries: 600 },
  );
  await sleep(1000);
}

/**
 * In the page: times the next answer of `command` at the bridge, then the first animation
 * frame after the card layer holds the new node list (Konva's draw for that frame is queued
 * before ours), then counts card-layer draws and node-list changes for one quiet second.
 */
const WATCH_VIEW = `
  const [command, done] = arguments;
  const t = window.__corvantaTest;
  const handler = window.webkit.messageHandlers.corvanta;
  const post = handler.postMessage;
  const watch = {};
  handler.postMessage = function (message) {
    const reply = post.call(handler, message);
    if (JSON.parse(message).name !== command) return reply;
    watch.sent = performance.now();
    return reply.then((answer) => { watch.answered = performance.now(); return answer; });
  };
  let changes = 0, lastChange = 0, draws = 0;
  const unsubscribe = t.useNodeStore.subscribe(() => {
    if (watch.answered === undefined) return;
    changes++;
    lastChange = performance.now();
  });
  // The first draw of the card layer after the node list changed is the frame with the new cards.
  const layer = window.Konva.stages[0].findOne(".nodes");
  const draw = layer.drawScene;
  layer.drawScene = function (...args) {
    const result = draw.apply(this, args);
    if (changes > 0) {
      draws++;
      if (watch.drawn === undefined) watch.drawn = performance.now();
    }
    return result;
  };
  const settle = setInterval(() => {
    if (watch.drawn === undefined || performance.now() - Math.max(lastChange, watch.drawn) < 1000) return;
    clearInterval(settle); unsubscribe();
    handler.postMessage = post; layer.drawScene = draw;
    done({ native: watch.answered - watch.sent, page: watch.drawn - watch.answered, draws, changes,
           nodes: t.useNodeStore.getState().nodes.length });
  }, 20);
  document.querySelector(command === "generate_tree_view" ? "[data-testid=tree-dialog-generate]" : "[data-testid=timeline-dialog-generate]").click();
`;

async function generateView(app, kind, folderNodeId) {
  // Setup: the dialog opens for the folder card as its menu would open it.
  await app.script(
    `const t = window.__corvantaTest; const node = t.useNodeStore.getState().nodes.find((n) => n.id === arguments[0]);
     t.useViewDialogStore.getState().show(arguments[1], node);`,
    folderNodeId,
    kind,
  );
  const button = kind === "tree" ? "tree-dialog-generate" : "timeline-dialog-generate";
  await waitFor(() => app.script(`return !!document.querySelector("[data-testid=${button}]")`), "the view dialog did not open");
  await app.session.setTimeouts(undefined, undefined, 120000);
  return app.session.executeAsyncScript(WATCH_VIEW, [kind === "tree" ? "generate_tree_view" : "generate_timeline_view"]);
}

/** The longest interval between animation frames while `action` runs and for a second after. */
const WATCH_FRAMES = `
  const [action, done] = arguments;
  const times = [];
  let acted = null;
  const started = performance.now();
  const tick = (now) => {
    times.push(now);
    if (acted === null && now - started > 2500) { acted = now; window.__benchAction(); }
    if (acted !== null && now - window.__benchQuietSince() > 1000 && now - acted > 1000) {
      const after = times.filter((time) => time >= acted);
      const intervals = after.slice(1).map((time, i) => time - after[i]);
      return done({ worst: Math.max(...intervals), frames: intervals.length });
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
`;

/**
 * The longest frames while the sidebar opens with the list and while the user switches
 * project twenty times from it, one click on a row every 150 ms (the rows of `projects`,
 * the newest ones: at the top of the list, in view without a scroll).
 */
async function listFrames(app, projects) {
  await app.script(
    `const d = window.__corvantaTest.useDialogStore;
     d.getState().setSidebarCollapsed(true);
     window.__benchQuietSince = () => 0;
     window.__benchAction = () => d.getState().setSidebarCollapsed(false);`,
  );
  await sleep(500);
  const open = await app.session.executeAsyncScript(WATCH_FRAMES, [null]);
  const rows = await app.script("return document.querySelectorAll('[data-project-item]').length");
  await app.script(
    `const names = arguments[0];
     let last = 0;
     window.__benchQuietSince = () => last;
     window.__benchAction = () => {
       names.forEach((name, i) => setTimeout(() => {
         const rows = [...document.querySelectorAll('[data-project-item]')];
         const row = rows.find((r) => [...r.querySelectorAll("span")].some((span) => span.textContent === name));
         row.click();
         last = performance.now();
       }, i * 150));
       last = performance.now() + names.length * 150;
     };`,
    projects.map((p) => p.name),
  );
  const switching = await app.session.executeAsyncScript(WATCH_FRAMES, [null]);
  return { open: open.worst, switching: switching.worst, rows };
}

async function main() {
  const work = mkdtempSync(join(tmpdir(), "corvanta-views-bench-"));
  const folder = makeFolder(work);
  const app = await startApp();
  try {
    const project = ok(await app.command("create_project", { payload: { name: "Views", description: "" } }));
    const [folderNode] = ok(await app.command("add_nodes", { payload: { projectId: project.id, nodes: [{ path: folder, posX: 0, posY: 0 }] } }));
    const others = [];
    const createProjects = async (count) => {
      for (let i = others.length; i < count; i++) {
        others.push(ok(await app.command("create_project", { payload: { name: `Project ${i}`, description: i % 3 ? "" : `About ${i}` } })));
      }
      await reloadPage(app, { hooks: true });
      await openProject(app, project.id, 1);
    };
    // The same gestures on a short list first: what the map and the window cost on their own.
    await createProjects(SWITCHES);
    const reference = { open: [], switching: [] };
    for (let round = 1; round <= ROUNDS; round++) {
      const list = await listFrames(app, others.slice(-SWITCHES).reverse());
      reference.open.push(list.open);
      reference.switching.push(list.switching);
      await openProject(app, project.id, 1);
    }
    console.log(`# ${SWITCHES + 1} projects (no target): sidebar opened, longest frame median ${ms(median(reference.open))}; ` +
      `${SWITCHES} switches, longest frame median ${ms(median(reference.switching))}`);
    // The answers' way on their own, before the map holds the view's cards.
    const answerLoad = loadAverage();
    await app.script("window.__corvantaTest.useProjectStore.getState().setCurrentProject(null)");
    const answers = await answerRatios(app, project.id, folderNode.id);
    await openProject(app, project.id, 1);
    await createProjects(PROJECTS - 1);
    console.log(`# ${FOLDERS * (FILES_PER_FOLDER + 1)}-entry folder, ${PROJECTS} projects; ${ROUNDS} rounds`);

    const figures = { tree: [], treeAgain: [], timeline: [], timelineAgain: [], listOpen: [], switching: [] };
    for (let round = 1; round <= ROUNDS; round++) {
      console.log(`# round ${round}, load ${loadAverage()}`);
      for (const kind of ["tree", "timeline"]) {
        const first = await generateView(app, kind, folderNode.id);
        const again = await generateView(app, kind, folderNode.id);
        for (const [name, g] of [[kind, first], [`${kind} again`, again]]) {
          console.log(
            `#   ${name}: native ${ms(g.native)}, page ${ms(g.page)}; card-layer draws ${g.draws}, node-list changes ${g.changes}, ${g.nodes} cards`,
          );
        }
        figures[kind].push(first);
        figures[`${kind}Again`].push(again);
        await app.command("clear_" + kind + "_view", { projectId: project.id, rootNodeId: folderNode.id });
        await reloadPage(app, { hooks: true });
        await openProject(app, project.id, 1);
      }

      const list = await listFrames(app, others.slice(-SWITCHES).reverse());
      console.log(`#   ${others.length + 1} projects, ${list.rows} rows rendered: sidebar opened, longest frame ${ms(list.open)}; ${SWITCHES} switches, longest frame ${ms(list.switching)}`);
      figures.listOpen.push(list.open);
      figures.switching.push(list.switching);
      await openProject(app, project.id, 1);
    }

    console.log(`# medians of ${ROUNDS} rounds, load ${loadAverage()}`);
    const line = (name, value, target, pass) =>
      console.log(`${name.padEnd(44)} ${value.padEnd(40)} ${target.padEnd(28)} ${pass ? "PASS" : "OVER"}`);
    for (const kind of ["tree", "timeline"]) {
      const native = median(figures[kind].map((g) => g.native));
      const page = median(figures[kind].map((g) => g.page));
      line(`${kind} view of 10,000 entries: page share`, `${ms(page)} vs native ${ms(native)}`, "<= native", page <= native);
      const again = figures[`${kind}Again`];
      const draws = median(again.map((g) => g.draws));
      const changes = median(again.map((g) => g.changes));
      const pageAgain = median(again.map((g) => g.page));
      const nativeAgain = median(again.map((g) => g.native));
      line(
        `${kind} view regenerated`,
        `page ${ms(pageAgain)} vs native ${ms(nativeAgain)}; ${draws} draws, ${changes} changes`,
        "<= native, one render",
        pageAgain <= nativeAgain,
      );
    }
    for (const kind of ["tree", "timeline"]) {
      const { native, page } = answers[kind];
      line(
        `${kind} view's answer in the page, parsed`,
        `${ms(page)} vs native ${ms(native)} = ${(page / native).toFixed(2)}x`,
        `<= 1.5x (load ${answerLoad})`,
        page <= 1.5 * native,
      );
    }
    line(`sidebar opened with ${PROJECTS} projects`, `longest frame ${ms(median(figures.listOpen))}`, "<= 100 ms", median(figures.listOpen) <= 100);
    line(`${SWITCHES} project switches`, `longest frame ${ms(median(figures.switching))}`, "<= 100 ms", median(figures.switching) <= 100);
  } finally {
    await app.close().catch(() => undefined);
    rmSync(work, { recursive: true, force: true });
  }
}

await main();
