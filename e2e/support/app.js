// Starts the real application through WebKitWebDriver with a fresh data home, and offers
// the page-side calls the tests need. Every test gets its own app and ends it.

import { spawn, execFile } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, existsSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import WebDriver from "webdriver";

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, "../..");
export const appBinary = process.env.CORVANTA_APP ?? join(repo, "build/src/shell/corvanta");
const launcher = join(here, "launch-app.sh");
/** Runs a program and answers its {stdout, stderr}; throws when it fails. */
export const run = promisify(execFile);

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

/** Polls until check() answers something truthy; fails with the message after the deadline. */
export async function waitFor(check, message, { tries = 100, pauseMs = 100 } = {}) {
  let last;
  for (let i = 0; i < tries; i++) {
    last = await check();
    if (last) return last;
    await sleep(pauseMs);
  }
  throw new Error(`${message} (last: ${JSON.stringify(last)})`);
}

/** A given root (from an earlier app, closed with keepRoot) starts the app on the same data. */
export async function startApp({ root: reused } = {}) {
  if (!existsSync(appBinary)) throw new Error(`no application at ${appBinary}; build it or set CORVANTA_APP`);
  const root = reused ?? mkdtempSync(join(tmpdir(), "corvanta-e2e-"));
  for (const file of ["app.pid", "app.exit"]) rmSync(join(root, file), { force: true });
  const home = join(root, "home");
  for (const dir of ["home/Downloads", "data/applications", "config", "cache"]) {
    mkdirSync(join(root, dir), { recursive: true });
  }
  // The "default application" for text files only records what it was asked to open.
  writeFileSync(
    join(root, "data/applications/corvanta-e2e-open.desktop"),
    `[Desktop Entry]\nType=Application\nName=Record\nExec=${join(here, "record-open.sh")} %f\nMimeType=text/plain;inode/directory;\n`,
  );
  writeFileSync(
    join(root, "data/applications/corvanta-e2e-browse.desktop"),
    `[Desktop Entry]\nType=Application\nName=Browse\nExec=${join(here, "record-open.sh")} %u\nMimeType=x-scheme-handler/https;\n`,
  );
  writeFileSync(
    join(root, "config/mimeapps.list"),
    "[Default Applications]\ntext/plain=corvanta-e2e-open.desktop\ninode/directory=corvanta-e2e-open.desktop\n" +
      "x-scheme-handler/https=corvanta-e2e-browse.desktop\n",
  );
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: join(root, "data"),
    XDG_CONFIG_HOME: join(root, "config"),
    XDG_CACHE_HOME: join(root, "cache"),
    CORVANTA_APP: appBinary,
    NO_AT_BRIDGE: "1",
    CORVANTA_E2E_PID_FILE: join(root, "app.pid"),
    CORVANTA_E2E_EXIT_FILE: join(root, "app.exit"),
  };
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "pipe", "pipe"] });
  let driverLog = "";
  driver.stdout.on("data", (chunk) => (driverLog += chunk));
  driver.stderr.on("data", (chunk) => (driverLog += chunk));
  await waitFor(
    () =>
      fetch(`http://127.0.0.1:${port}/status`)
        .then((r) => r.ok)
        .catch(() => false),
    "WebKitWebDriver did not start",
  );
  const session = await WebDriver.newSession({
    hostname: "127.0.0.1",
    port,
    logLevel: "silent",
    connectionRetryCount: 0,
    capabilities: {
      "webkitgtk:browserOptions": { binary: launcher, args: ["--corvanta-automation"] },
    },
  });
  const app = new App({ root, home, env, driver, session, driverLog: () => driverLog });
  await waitFor(
    () => app.script("return document.readyState === 'complete' && location.href").catch(() => false),
    "the page did not load",
    { tries: 300 },  // a first start compiles shaders into the fresh cache; slow machines need longer
  );
  return app;
}

class App {
  constructor(parts) {
    Object.assign(this, parts);
  }

  get pid() {
    const file = join(this.root, "app.pid");
    return existsSync(file) ? Number(readFileSync(file, "utf8")) : null;
  }

  /** The exit code once the process has ended, else null. */
  exitCode() {
    const file = join(this.root, "app.exit");
    return existsSync(file) ? Number(readFileSync(file, "utf8")) : null;
  }

  script(body, ...args) {
    return this.session.executeScript(body, args);
  }

  /**
   * Sends one bridge request as the page does; answers {ok: jsonText} or {rejected: text}
   * (a value with an "error" key would read as a driver error to the client). A large answer
   * is taken from the page's extension (or read from the path the reply names), as the page
   * takes it.
   */
  request(message) {
    return this.session.executeAsyncScript(
      `const [message, done] = arguments;
       window.webkit.messageHandlers.corvanta.postMessage(JSON.stringify(message))
         .then((reply) => {
           if (typeof reply !== "object" || reply === null) return reply;
           if (typeof reply.shared === "string") return window.__corvantaShared.take(reply.shared);
           return fetch(reply.fetch).then(async (r) => { if (!r.ok) throw await r.text(); return r.text(); });
         })
         .then(
         (reply) => done({ ok: reply }),
         (reason) => done({ rejected: reason instanceof Error ? reason.message : String(reason) }));`,
      [message],
    );
  }

  async command(name, args = {}) {
    return this.request({ kind: "command", name, args });
  }

  async plugin(plugin, operation, args = {}) {
    return this.request({ kind: "plugin", plugin, operation, args });
  }

  /** Listens natively for the names and records every event that reaches the page. */
  async recordEvents(names) {
    await this.script(`
      if (!window.__recorded) {
        window.__recorded = [];
        const forward = window.__corvantaDispatch;
        window.__corvantaDispatch = (name, payload) => {
          window.__recorded.push({ name, payload });
          if (forward) forward(name, payload);
        };
      }`);
    for (const event of names) {
      const answer = await this.plugin("event", "listen", { event });
      if (answer.rejected) throw new Error(answer.rejected);
    }
  }

  /**
   * Keeps the page's own key handlers from seeing key presses, without marking them
   * handled, so that a test exercises the native routing whatever the page binds.
   */
  async isolateKeysFromPage() {
    await this.script(`window.addEventListener("keydown", (e) => e.stopImmediatePropagation(), true);
      window.addEventListener("keyup", (e) => e.stopImmediatePropagation(), true);`);
  }

  recorded() {
    return this.script("return window.__recorded ?? []");
  }

  async xwindow() {
    const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--class", "corvanta"]);
    return stdout.trim().split("\n").filter(Boolean).pop();
  }

  /** Presses keys as xdotool names them; several, split by spaces, go in one quick run. */
  async pressKeys(keys) {
    const id = await this.xwindow();
    await run("xdotool", ["windowactivate", "--sync", id]);
    await run("xdotool", ["key", "--clearmodifiers", ...keys.split(" ")]);
  }

  async waitForExit() {
    await waitFor(() => this.exitCode() !== null, "the application did not end");
    return this.exitCode();
  }

  /** Ends the app (through quit_app while it still answers), the session and the driver. */
  async close({ keepRoot = false } = {}) {
    if (this.exitCode() === null) {
      await Promise.race([this.command("quit_app").catch(() => undefined), sleep(3000)]);
      await waitFor(() => this.exitCode() !== null, "app did not stop", { tries: 30 }).catch(() => undefined);
    }
    if (this.exitCode() === null && this.pid) {
      try {
        process.kill(this.pid, "SIGTERM");
      } catch {}
      await waitFor(() => this.exitCode() !== null, "app did not stop", { tries: 30 }).catch(() => undefined);
    }
    this.driver.kill("SIGTERM");
    await new Promise((done) => (this.driver.exitCode !== null ? done() : this.driver.once("exit", done)));
    if (keepRoot) return;
    // Helper processes of the web engine may still be writing caches for a moment.
    try {
      rmSync(this.root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch {}
  }
}

// ----- the map, driven with the real pointer and keys -----

/** Runs xdotool with the arguments as text. */
export const xdotool = (...args) => run("xdotool", args.map(String));
// The page starts below the window's menu bar.
export const MENU_BAR = 25;
// Konva redraws (and moves its hit areas) on animation frames, which come late under Xvfb.
export const SETTLE_MS = 2000;

/** The parsed answer of a command; fails the test on a rejection. */
export async function ok(answer) {
  const reply = await answer;
  if (!("ok" in reply)) throw new Error(`command rejected: ${reply.rejected}`);
  return JSON.parse(reply.ok);
}

async function pageReloaded(app) {
  await app.script("location.reload()");
  await sleep(500);
  await waitFor(() => app.script("return document.readyState === 'complete'").catch(() => false), "no reload");
}

/**
 * Starts the app on the map: on a fresh project, or with `root` on the stored data of an
 * earlier run and its current project; app.projectId names the project shown.
 */
export async function startOnMap({ root } = {}) {
  const app = await startApp({ root });
  if (!root) {
    await ok(app.command("create_project", { payload: { name: "Case", description: "" } }));
    await pageReloaded(app);
  }
  app.projectId = await waitFor(
    () => app.script("const t = window.__corvantaTest; return t && t.useProjectStore.getState().currentProjectId").catch(() => null),
    "no current project",
  );
  await waitFor(() => app.script("return !!document.querySelector('[data-testid=map-canvas]')"), "no map");
  await sleep(SETTLE_MS);
  return app;
}

/** Reloads the page and waits until the stored cards are back on the map. */
export async function reloadMap(app) {
  await pageReloaded(app);
  await waitFor(
    () => app.script("const t = window.__corvantaTest; return !!t && t.useNodeStore.getState().nodes.length > 0"),
    "the cards did not load",
  );
  await sleep(SETTLE_MS);
}

export const storedNodes = (app) => ok(app.command("list_nodes", { projectId: app.projectId }));
export const storedRelationships = (app) => ok(app.command("list_relationships", { projectId: app.projectId }));

/** Drops paths at a page point through the window's own drop handling. */
export async function dropPaths(app, paths, x, y) {
  const drag = (args) => ok(app.request({ kind: "test", operation: "drag", args }));
  await drag({ phase: "enter", paths, x, y });
  await drag({ phase: "over", x, y });
  await drag({ phase: "drop", paths, x, y });
}

/**
 * Makes files in the home folder, drops them at a page point and answers the stored nodes
 * (dot files are refused by the page, so they are not waited for).
 */
export async function dropNewFiles(app, names, x = 400, y = 300) {
  const paths = names.map((name) => join(app.home, name));
  const wanted = (await storedNodes(app)).length + names.filter((name) => !name.startsWith(".")).length;
  for (const path of paths) writeFileSync(path, "x");
  await dropPaths(app, paths, x, y);
  const nodes = await waitFor(async () => {
    const stored = await storedNodes(app);
    return stored.length === wanted && stored;
  }, "the dropped files were not stored");
  await waitFor(
    () => app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length === arguments[0]", wanted),
    "no cards",
  );
  await sleep(SETTLE_MS);
  return nodes;
}

/** What the map shows: zoom, pan and grid, and where the canvas element lies in the page. */
export const mapView = (app) =>
  app.script(`const map = document.querySelector("[data-testid=map-canvas]");
    const box = map.getBoundingClientRect();
    return { zoom: Number(map.dataset.zoom), panX: Number(map.dataset.panX), panY: Number(map.dataset.panY),
      grid: map.dataset.gridVisible === "true", left: box.left, top: box.top, width: box.width, height: box.height };`);

/** The undo history's depth both ways and its last action's name. */
export const history = (app) =>
  app.script(`const h = window.__corvantaTest.useHistoryStore.getState();
    return { past: h.past.length, future: h.future.length, lastAction: h.lastAction };`);

/** Each card's file name with its opacity and outline colour, as the map draws it. */
export const cardLooks = (app) =>
  app.script(`const nodes = window.__corvantaTest.useNodeStore.getState().nodes;
    const cards = window.Konva.stages[0].find(".node-card");
    return Object.fromEntries(nodes.map((node) => {
      const card = cards.find((c) => c.x() === node.posX && c.y() === node.posY);
      return [node.fileName, card ? { opacity: card.opacity(), outline: card.find("Rect")[1].stroke() } : null];
    }));`);

/** The window point (for xdotool) of a map point. */
export async function windowPointOfMap(app, mapX, mapY) {
  const v = await mapView(app);
  return { x: Math.round(v.left + v.panX + mapX * v.zoom), y: Math.round(v.top + v.panY + mapY * v.zoom) + MENU_BAR };
}

/** The map point under a window point. */
export async function mapPointAt(app, point) {
  const v = await mapView(app);
  return { x: (point.x - v.left - v.panX) / v.zoom, y: (point.y - MENU_BAR - v.top - v.panY) / v.zoom };
}

/** The window point at the middle of the element with this test id. */
export async function windowPointOf(app, testId) {
  const box = await waitFor(
    () =>
      app.script(
        `const e = document.querySelector('[data-testid="' + arguments[0] + '"]');
         if (!e) return null;
         const r = e.getBoundingClientRect();
         return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`,
        testId,
      ),
    `no ${testId}`,
  );
  return { x: Math.round(box.x), y: Math.round(box.y) + MENU_BAR };
}

/** Activates the window, moves the real pointer to a window point, then runs xdotool actions there. */
export async function pointerAt(app, point, ...actions) {
  const id = await app.xwindow();
  await xdotool("windowactivate", "--sync", id);
  await xdotool("mousemove", "--window", id, point.x, point.y);
  // The map answers a press only after it has seen the pointer arrive, a few frames later.
  await sleep(300);
  for (const action of actions) await xdotool(...action);
}

/** Presses at one window point, moves to another in steps and releases there. */
export async function dragPointer(app, from, to) {
  // A card answers a press once it has seen the pointer come in, which takes frames under load.
  await pointerAt(app, from);
  await sleep(400);
  await xdotool("mousedown", 1);
  const id = await app.xwindow();
  for (let step = 1; step <= 8; step++) {
    const x = Math.round(from.x + ((to.x - from.x) * step) / 8);
    const y = Math.round(from.y + ((to.y - from.y) * step) / 8);
    await xdotool("mousemove", "--window", id, x, y);
    await sleep(80);
  }
  await sleep(200);
  await xdotool("mouseup", 1);
}

/**
 * Gives the focus to another program's window (the drag-source helper) until the returned
 * function gives it back to the app and ends the helper.
 */
export async function focusElsewhere(app) {
  const source = process.env.CORVANTA_DRAG_SOURCE;
  if (!source) throw new Error("CORVANTA_DRAG_SOURCE names no helper program; scripts/e2e.sh builds it");
  const helper = spawn(source, [], { env: app.env, stdio: "ignore" });
  try {
    const { stdout } = await xdotool("search", "--sync", "--onlyvisible", "--name", "^corvanta-drag-source$");
    await xdotool("windowactivate", "--sync", stdout.trim().split("\n").pop());
    await waitFor(async () => !(await app.script("return document.hasFocus()")), "the app kept the focus");
  } catch (error) {
    helper.kill("SIGTERM");
    throw error;
  }
  return async () => {
    await xdotool("windowactivate", "--sync", await app.xwindow());
    await waitFor(() => app.script("return document.hasFocus()"), "the app did not get the focus back");
    helper.kill("SIGTERM");
  };
}

let windowShotTool = process.env.CORVANTA_WINDOW_SHOT ?? null;

/**
 * The pixels of a native window as the screen shows them ({width, height, pixel(x, y)}).
 * The small GTK reader is built on first use unless CORVANTA_WINDOW_SHOT names one.
 */
export async function shootWindow(id) {
  const { decodePng } = await import("./png.js");
  const work = mkdtempSync(join(tmpdir(), "corvanta-shot-"));
  try {
    if (!windowShotTool) {
      const flags = (await run("pkg-config", ["--cflags", "--libs", "gtk+-3.0"])).stdout.trim().split(/\s+/);
      const tool = join(tmpdir(), `corvanta-window-shot-${process.pid}`);
      await run("g++", ["-std=c++20", "-O1", "-o", tool, join(here, "window_shot.cpp"), ...flags]);
      process.once("exit", () => rmSync(tool, { force: true }));
      windowShotTool = tool;
    }
    const file = join(work, "shot.png");
    await run(windowShotTool, [String(id), file]);
    return decodePng(readFileSync(file));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

/** Where an X window lies on the screen: {X, Y, WIDTH, HEIGHT, ...} as xdotool reports it. */
export async function windowGeometry(id) {
  const { stdout } = await xdotool("getwindowgeometry", "--shell", id);
  return Object.fromEntries(stdout.trim().split("\n").map((line) => line.split("=")).map(([k, v]) => [k, Number(v)]));
}

/**
 * Drags from a point of another program's window: presses there, moves a little so that a
 * drag starts, passes through the points and releases at the last one.
 */
export async function dragFromSource(from, points) {
  await xdotool("mousemove", from.x, from.y);
  await xdotool("mousedown", 1);
  for (let step = 1; step <= 4; step++) {
    await xdotool("mousemove", from.x + step * 4, from.y + step * 4);
    await sleep(40);
  }
  for (const point of points) {
    await xdotool("mousemove", point.x, point.y);
    await sleep(150);
  }
  await xdotool("mouseup", 1);
}
