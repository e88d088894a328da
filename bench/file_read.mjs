// A large read by the page through readFileBytes, with "list_projects" sent every 100 ms
// alongside it. Run through bench/file-read.sh. Reports per run: the read's time, the peak
// resident memory (VmHWM) of the main process and of the web process, and the command's
// round trips during the read. The bytes are checked for their length and a sample of
// their values, so a read that fell short is seen for what it is.

import { closeSync, openSync, readdirSync, readFileSync, writeSync } from "node:fs";
import { join } from "node:path";
import { startApp, waitFor } from "../e2e/support/app.js";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const MIB = Number(process.env.BENCH_MIB ?? 1024);
const SIZE = MIB * 1024 * 1024;

const peakMegabytes = (pid) => {
  const line = readFileSync(`/proc/${pid}/status`, "utf8").match(/^VmHWM:\s+(\d+) kB/m);
  return Math.round(Number(line[1]) / 1024);
};

// The page's web process is a child of the main process.
const webProcess = (parent) =>
  readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .find((pid) => {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
        return stat.includes("(WebKitWebProces") && Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) === parent;
      } catch {
        return false;
      }
    });

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

// Sparse but for a marked byte in every MiB, so a misplaced chunk shows.
function makeFile(path) {
  const fd = openSync(path, "w");
  for (let mib = 0; mib < MIB; mib++) writeSync(fd, Buffer.of(mib & 0xff), 0, 1, mib * 1024 * 1024);
  writeSync(fd, Buffer.of(0), 0, 1, SIZE - 1);
  closeSync(fd);
}

async function oneRun(run) {
  const app = await startApp();
  try {
    const source = join(app.home, "large.bin");
    makeFile(source);
    await waitFor(() => app.script("return !!window.__corvantaTest"), "the page's test hooks are missing");
    const web = Number(webProcess(app.pid));
    const before = [peakMegabytes(app.pid), peakMegabytes(web)];
    await app.script(
      `const [path, mib] = arguments;
       const handler = window.webkit.messageHandlers.corvanta;
       const pings = [];
       let reading = true;
       const ping = () => {
         if (!reading) return;
         const sent = performance.now();
         handler.postMessage(JSON.stringify({ kind: "command", name: "list_projects", args: {} }))
           .then(() => pings.push(performance.now() - sent), () => pings.push(-1));
         setTimeout(ping, 100);
       };
       const started = performance.now();
       ping();
       window.__corvantaTest.readFileBytes(path).then(
         (bytes) => {
           let marked = bytes.length === mib * 1024 * 1024;
           for (let m = 0; marked && m < mib; m++) marked = bytes[m * 1024 * 1024] === (m & 0xff);
           return { ok: marked, error: marked ? "" : "the bytes differ from the file's" };
         },
         (reason) => ({ ok: false, error: String(reason) }))
         .then((outcome) => {
           reading = false;
           window.__benchOutcome = { ...outcome, readMs: performance.now() - started, pings };
         });`,
      source,
      MIB,
    );
    const outcome = await waitFor(() => app.script("return window.__benchOutcome ?? null"), "the read did not end", {
      tries: 1200,
      pauseMs: 500,
    });
    if (!outcome.ok) throw new Error(`the read failed: ${outcome.error}`);
    const pings = [...outcome.pings].sort((a, b) => a - b);
    const result = {
      readMs: Math.round(outcome.readMs),
      mainPeakBeforeMb: before[0],
      mainPeakAfterMb: peakMegabytes(app.pid),
      webPeakBeforeMb: before[1],
      webPeakAfterMb: peakMegabytes(web),
      pingMedianMs: Math.round(quantile(pings, 0.5)),
      pingWorstMs: Math.round(pings[pings.length - 1]),
      pings: pings.length,
    };
    console.log(`run ${run}: ${MIB} MiB ${JSON.stringify(result)}`);
    return result;
  } finally {
    await app.close();
  }
}

const results = [];
for (let run = 1; run <= RUNS; run++) results.push(await oneRun(run));
const median = (key) => quantile(results.map((r) => r[key]).sort((a, b) => a - b), 0.5);
console.log(
  `median of ${RUNS}: read ${median("readMs")} ms, main peak ${median("mainPeakAfterMb")} MB ` +
    `(${median("mainPeakBeforeMb")} before), web peak ${median("webPeakAfterMb")} MB (${median("webPeakBeforeMb")} before), ` +
    `list_projects median ${median("pingMedianMs")} ms, worst ${median("pingWorstMs")} ms`,
);
