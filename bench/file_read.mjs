// A large read by the page through readFileBytes, with "list_projects" sent every 100 ms
// alongside it. Run through bench/file-read.sh. Reports per run: the read's time, the peak
// resident memory (VmHWM) of the main process and of the web process, and the command's
// round trips during the read. The bytes are checked for their length and a sample of
// their values, so a read that fell short is seen for what it is.

import { closeSync, openSync, writeSync } from "node:fs";
import { join } from "node:path";
import { startApp, waitFor } from "../e2e/support/app.js";
import { medianOfRuns, pingFigures, withPings } from "./app_setup.mjs";
import { peakMegabytesOf, webProcessOf } from "./web_process.mjs";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const MIB = Number(process.env.BENCH_MIB ?? 1024);
const SIZE = MIB * 1024 * 1024;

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
    const web = webProcessOf(app.pid);
    const before = [peakMegabytesOf(app.pid), peakMegabytesOf(web)];
    const outcome = await withPings(
      app,
      {
        what: "read",
        prepare: "const [path, mib] = arguments;",
        operation: `window.__corvantaTest.readFileBytes(path).then(
         (bytes) => {
           let marked = bytes.length === mib * 1024 * 1024;
           for (let m = 0; marked && m < mib; m++) marked = bytes[m * 1024 * 1024] === (m & 0xff);
           return { ok: marked, error: marked ? "" : "the bytes differ from the file's" };
         },
         (reason) => ({ ok: false, error: String(reason) }))`,
      },
      source,
      MIB,
    );
    if (!outcome.ok) throw new Error(`the read failed: ${outcome.error}`);
    const result = {
      readMs: Math.round(outcome.ms),
      mainPeakBeforeMb: before[0],
      mainPeakAfterMb: peakMegabytesOf(app.pid),
      webPeakBeforeMb: before[1],
      webPeakAfterMb: peakMegabytesOf(web),
      ...pingFigures(outcome.pings),
    };
    console.log(`run ${run}: ${MIB} MiB ${JSON.stringify(result)}`);
    return result;
  } finally {
    await app.close();
  }
}

const medianOf = await medianOfRuns(RUNS, oneRun);
console.log(
  `median of ${RUNS}: read ${medianOf("readMs")} ms, main peak ${medianOf("mainPeakAfterMb")} MB ` +
    `(${medianOf("mainPeakBeforeMb")} before), web peak ${medianOf("webPeakAfterMb")} MB (${medianOf("webPeakBeforeMb")} before), ` +
    `list_projects median ${medianOf("pingMedianMs")} ms, worst ${medianOf("pingWorstMs")} ms`,
);
