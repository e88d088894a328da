// One traced launch of the app, to see where its start-up goes. Run through
// bench/startup-trace.sh. The app runs with CORVANTA_STARTUP_TRACE set, so the shell and the
// page print "[startup]" marks with the wall clock; they are printed here in ms from the
// launch, together with the screen's changes as screen_settle saw them. Not a benchmark:
// bench/startup.sh measures; this says where the time goes.

import { spawn } from "node:child_process";
import { rmSync } from "node:fs";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startupDataHome } from "./startup_home.mjs";

const repo = join(dirname(fileURLToPath(import.meta.url)), "..");
const build = process.env.CORVANTA_BUILD_DIR ?? join(repo, "build");
const appBinary = process.env.CORVANTA_APP ?? join(build, "src/shell/corvanta");
const settleTool = join(build, "bench/startup/screen_settle");
const timeCommand = join(build, "time_command");
const compositing = process.env.TRACE_COMPOSITING === "1";

const { root, env } = startupDataHome(timeCommand, 6, { CORVANTA_STARTUP_TRACE: "1" });
if (compositing) delete env.WEBKIT_DISABLE_COMPOSITING_MODE;
else env.WEBKIT_DISABLE_COMPOSITING_MODE = "1";

const marks = [];
let picture = null;
const started = Date.now();
const child = spawn(settleTool, ["4000", "25000", appBinary], { env, stdio: ["ignore", "pipe", "pipe"] });
const read = (stream) => {
  let rest = "";
  stream.on("data", (chunk) => {
    rest += chunk;
    const lines = rest.split("\n");
    rest = lines.pop();
    for (const line of lines) {
      if (line.startsWith("{\"pid\"")) {
        picture = JSON.parse(line);
        process.kill(picture.pid, "SIGTERM");
      }
      const mark = line.match(/\[startup\] (.*?)\s*wall=([\d.]+)/);
      if (mark) marks.push({ at: Number(mark[2]) - started, what: mark[1] });
    }
  });
};
read(child.stdout);
read(child.stderr);
await new Promise((done) => child.on("exit", done));
rmSync(root, { recursive: true, force: true });

console.log(`compositing ${compositing ? "on" : "off"}; load ${loadavg().map((l) => l.toFixed(2)).join(" ")}`);
const screen = (picture?.changes ?? []).map((ms) => ({ at: ms, what: "screen changed" }));
for (const { at, what } of [...marks, ...screen].sort((a, b) => a.at - b.at)) {
  console.log(`${at.toFixed(0).padStart(6)} ms  ${what}`);
}
console.log(`first change ${picture?.appearMs} ms, final picture ${picture?.finalMs} ms`);
