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
const run = promisify(execFile);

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
   * (a value with an "error" key would read as a driver error to the client).
   */
  request(message) {
    return this.session.executeAsyncScript(
      `const [message, done] = arguments;
       window.webkit.messageHandlers.corvanta.postMessage(JSON.stringify(message)).then(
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

  async pressKeys(keys) {
    const id = await this.xwindow();
    await run("xdotool", ["windowactivate", "--sync", id]);
    await run("xdotool", ["key", "--clearmodifiers", keys]);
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
