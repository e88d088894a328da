// A large write from the page through writeFileBytes, with "list_projects" sent every
// 100 ms alongside it. Run through bench/bytes-write.sh. Reports per run: the write's
// time, the main process's peak resident memory (VmHWM) before and after, and the
// command's round trips during the write (median and worst). The file is checked for its
// size, so a write that silently fell short is seen for what it is.

import { readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { startApp, waitFor } from "../e2e/support/app.js";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const MEGABYTES = Number(process.env.BENCH_MB ?? 500);
const SIZE = MEGABYTES * 1000 * 1000;

const peakMegabytes = (pid) => {
  const line = readFileSync(`/proc/${pid}/status`, "utf8").match(/^VmHWM:\s+(\d+) kB/m);
  return Math.round(Number(line[1]) / 1024);
};

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

async function oneRun(run) {
  const app = await startApp();
  try {
    const target = join(app.home, "Downloads", "large.bin");
    await waitFor(() => app.script("return !!window.__corvantaTest"), "the page's test hooks are missing");
    const before = peakMegabytes(app.pid);
    // The page does the work on its own and leaves the outcome for polling: a script that
    // waits for it would run into the driver's script timeout.
    await app.script(
      `const [path, size] = arguments;
       const bytes = new Uint8Array(size);
       for (let i = 0; i < size; i++) bytes[i] = i & 0xff;
       const handler = window.webkit.messageHandlers.corvanta;
       const pings = [];
       let writing = true;
       const ping = () => {
         if (!writing) return;
         const sent = performance.now();
         handler.postMessage(JSON.stringify({ kind: "command", name: "list_projects", args: {} }))
           .then(() => pings.push(performance.now() - sent), () => pings.push(-1));
         setTimeout(ping, 100);
       };
       const started = performance.now();
       ping();
       window.__corvantaTest.writeFileBytes(path, bytes).then(
         () => ({ ok: true }), (reason) => ({ ok: false, error: String(reason) }))
         .then((outcome) => {
           writing = false;
           window.__benchOutcome = { ...outcome, writeMs: performance.now() - started, pings };
         });`,
      target,
      SIZE,
    );
    const outcome = await waitFor(() => app.script("return window.__benchOutcome ?? null"), "the write did not end", {
      tries: 1200,
      pauseMs: 500,
    });
    const after = peakMegabytes(app.pid);
    if (!outcome.ok) throw new Error(`the write failed: ${outcome.error}`);
    const written = statSync(target).size;
    const pings = [...outcome.pings].sort((a, b) => a - b);
    const result = {
      writeMs: Math.round(outcome.writeMs),
      peakBeforeMb: before,
      peakAfterMb: after,
      pingMedianMs: Math.round(quantile(pings, 0.5)),
      pingWorstMs: Math.round(pings[pings.length - 1]),
      pings: pings.length,
      fileComplete: written === SIZE,
    };
    console.log(`run ${run}: ${MEGABYTES} MB ${JSON.stringify(result)}`);
    if (!result.fileComplete) console.log(`run ${run}: the write answered success, the file holds ${written} bytes`);
    return result;
  } finally {
    await app.close();
  }
}

const results = [];
for (let run = 1; run <= RUNS; run++) results.push(await oneRun(run));
const median = (key) => quantile(results.map((r) => r[key]).sort((a, b) => a - b), 0.5);
console.log(
  `median of ${RUNS}: write ${median("writeMs")} ms, peak resident ${median("peakAfterMb")} MB ` +
    `(${median("peakBeforeMb")} MB before), list_projects median ${median("pingMedianMs")} ms, worst ${median("pingWorstMs")} ms`,
);
