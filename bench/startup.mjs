// Start-up of the app against a bare window. Run through bench/startup.sh (Xvfb, window
// manager, D-Bus). Each launch is watched by screen_settle, which polls the X screen until
// it has not changed for a while: the final picture is the last change, for the app the full
// interface with a small project's cards (made beforehand in a fresh data home). Idle memory
// is the resident size of the launched process and everything it started (the web and the
// network process), 30 s after the launch.

import { spawn } from "node:child_process";
import { readdirSync, rmSync } from "node:fs";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startupDataHome } from "./startup_home.mjs";
import { field, statusOf } from "./web_process.mjs";

const repo = join(dirname(fileURLToPath(import.meta.url)), "..");
const build = process.env.CORVANTA_BUILD_DIR ?? join(repo, "build");
const appBinary = process.env.CORVANTA_APP ?? join(build, "src/shell/corvanta");
const bareBinary = join(build, "bench/startup/bare_window");
const settleTool = join(build, "bench/startup/screen_settle");
const timeCommand = join(build, "time_command");
const RUNS = Number(process.env.BENCH_RUNS ?? 3);
// Without a GPU, a composited frame can be held back for seconds: the picture counts as
// final only after this long without a change.
const QUIET_MS = 8000;
const IDLE_AFTER_MS = 30000;
const CARDS = 6;

const load = () => loadavg().map((l) => l.toFixed(2)).join(" ");
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** The process and every process below it, with their resident sizes. */
function treeResidentBytes(top) {
  const parents = new Map();
  const resident = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const status = statusOf(entry);
      parents.set(Number(entry), Number(field(status, "PPid")));
      resident.set(Number(entry), Number(field(status, "VmRSS").replace(/\s*kB$/, "") || 0) * 1024);
    } catch {
      // ended meanwhile
    }
  }
  let total = 0;
  const parts = [];
  const byName = {};
  for (const [pid, bytes] of resident) {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) {
      if (at !== top) continue;
      total += bytes;
      try {
        const name = field(statusOf(pid), "Name");
        parts.push(`${name} ${(bytes / 2 ** 20).toFixed(0)}`);
        byName[name] = (byName[name] ?? 0) + bytes / 2 ** 20;
      } catch {}
      break;
    }
  }
  return { total, parts, byName };
}

async function launch(binary, env) {
  const watcher = spawn(settleTool, [String(QUIET_MS), "25000", binary], { env, stdio: ["ignore", "pipe", "pipe"] });
  const started = Date.now();
  let errors = "";
  watcher.stderr.on("data", (chunk) => (errors += chunk));
  const line = await new Promise((resolve, reject) => {
    let out = "";
    watcher.stdout.on("data", (chunk) => {
      out += chunk;
      if (out.includes("\n")) resolve(out.split("\n")[0]);
    });
    watcher.on("exit", () => reject(new Error(`screen_settle ended: ${errors}`)));
  });
  const picture = JSON.parse(line);
  await sleep(Math.max(0, started + IDLE_AFTER_MS - Date.now()));
  const memory = treeResidentBytes(picture.pid);
  const ended = new Promise((resolve) => watcher.on("exit", resolve));
  process.kill(picture.pid, "SIGTERM");
  await Promise.race([ended, sleep(5000)]);
  if (watcher.exitCode === null) {
    process.kill(picture.pid, "SIGKILL");
    await ended;
  }
  await sleep(1000);
  return { ...picture, memoryMiB: memory.total / 2 ** 20, processes: memory.parts.join(", "), byName: memory.byName };
}

const home = startupDataHome(timeCommand, CARDS);
const figures = {};
try {
  for (const mode of ["off", "on"]) {
    const env = { ...home.env };
    if (mode === "off") env.WEBKIT_DISABLE_COMPOSITING_MODE = "1";
    else delete env.WEBKIT_DISABLE_COMPOSITING_MODE;
    figures[mode] = { app: [], bare: [], loads: [] };
    for (let run = 1; run <= RUNS; run++) {
      figures[mode].loads.push(load());
      for (const [who, binary] of [["bare", bareBinary], ["app", appBinary]]) {
        const result = await launch(binary, env);
        figures[mode][who].push(result);
        console.log(`# compositing ${mode}, run ${run}, ${who}: ${JSON.stringify(result)}; load ${load()}`);
      }
    }
  }
} finally {
  rmSync(home.root, { recursive: true, force: true });
}

const verdict = (pass) => (pass ? "PASS" : "OVER");
for (const mode of ["off", "on"]) {
  const { app, bare, loads } = figures[mode];
  const pick = (list, key) => median(list.map((r) => r[key]));
  const [appFinal, bareFinal] = [pick(app, "finalMs"), pick(bare, "finalMs")];
  const [appShown, bareShown] = [pick(app, "appearMs"), pick(bare, "appearMs")];
  const [appMemory, bareMemory] = [pick(app, "memoryMiB"), pick(bare, "memoryMiB")];
  console.log(`compositing ${mode}, medians of ${RUNS}; load ${loads.join(" | ")}:`);
  console.log(`  first change on screen   app ${appShown.toFixed(0)} ms, bare ${bareShown.toFixed(0)} ms`);
  console.log(`  final picture            app ${appFinal.toFixed(0)} ms, bare ${bareFinal.toFixed(0)} ms = ${(appFinal / bareFinal).toFixed(2)}x (target <= 1.5x)  ${verdict(appFinal <= 1.5 * bareFinal)}`);
  // Per process: the launched one (the app or the bare window), the web and the network process.
  const kind = (name) => (name.startsWith("WebKitWebProces") ? "web" : name.startsWith("WebKitNetwork") ? "network" : "own");
  const perProcess = (list) => {
    const sums = list.map((r) => Object.entries(r.byName).reduce((acc, [name, mib]) => ({ ...acc, [kind(name)]: (acc[kind(name)] ?? 0) + mib }), {}));
    return ["own", "web", "network"].map((k) => `${k} ${median(sums.map((s) => s[k] ?? 0)).toFixed(0)}`).join(", ");
  };
  console.log(`  idle memory per process  app ${perProcess(app)} MiB; bare ${perProcess(bare)} MiB`);
  console.log(`  idle memory after 30 s   app ${appMemory.toFixed(0)} MiB, bare ${bareMemory.toFixed(0)} MiB = ${(appMemory / bareMemory).toFixed(2)}x (target <= 1.3x)  ${verdict(appMemory <= 1.3 * bareMemory)}`);
}
