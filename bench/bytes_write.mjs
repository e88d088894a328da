// A large write from the page through writeFileBytes, with "list_projects" sent every
// 100 ms alongside it. Run through bench/bytes-write.sh. Reports per run: the write's
// time, the main process's peak resident memory (VmHWM) before and after, and the
// command's round trips during the write (median and worst). The file is checked for its
// size, so a write that silently fell short is seen for what it is.

import { statSync } from "node:fs";
import { join } from "node:path";
import { startApp, waitFor } from "../e2e/support/app.js";
import { medianOfRuns, pingFigures, withPings } from "./app_setup.mjs";
import { peakMegabytesOf } from "./web_process.mjs";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const MEGABYTES = Number(process.env.BENCH_MB ?? 500);
const SIZE = MEGABYTES * 1000 * 1000;

async function oneRun(run) {
  const app = await startApp();
  try {
    const target = join(app.home, "Downloads", "large.bin");
    await waitFor(() => app.script("return !!window.__corvantaTest"), "the page's test hooks are missing");
    const before = peakMegabytesOf(app.pid);
    const outcome = await withPings(
      app,
      {
        what: "write",
        prepare: `const [path, size] = arguments;
       const bytes = new Uint8Array(size);
       for (let i = 0; i < size; i++) bytes[i] = i & 0xff;`,
        operation: `window.__corvantaTest.writeFileBytes(path, bytes).then(
         () => ({ ok: true }), (reason) => ({ ok: false, error: String(reason) }))`,
      },
      target,
      SIZE,
    );
    const after = peakMegabytesOf(app.pid);
    if (!outcome.ok) throw new Error(`the write failed: ${outcome.error}`);
    const written = statSync(target).size;
    const result = {
      writeMs: Math.round(outcome.ms),
      peakBeforeMb: before,
      peakAfterMb: after,
      ...pingFigures(outcome.pings),
      fileComplete: written === SIZE,
    };
    console.log(`run ${run}: ${MEGABYTES} MB ${JSON.stringify(result)}`);
    if (!result.fileComplete) console.log(`run ${run}: the write answered success, the file holds ${written} bytes`);
    return result;
  } finally {
    await app.close();
  }
}

const medianOf = await medianOfRuns(RUNS, oneRun);
console.log(
  `median of ${RUNS}: write ${medianOf("writeMs")} ms, peak resident ${medianOf("peakAfterMb")} MB ` +
    `(${medianOf("peakBeforeMb")} MB before), list_projects median ${medianOf("pingMedianMs")} ms, worst ${medianOf("pingWorstMs")} ms`,
);
