// A large command answer taken by the page, stage by stage, each run in a fresh app (the
// first large answer of a web process is the one the page waits for): the reply that names
// its token, then, as the bridge takes it, the engine's parse of the shared bytes
// (BENCH_TAKE=text: the text's take from the page's extension, and JSON.parse). By default the answer is
// the bundle of the project-file benchmark's 200-file, 50 MiB project (nearly all ASCII);
// BENCH_TEXT_MIB=N makes it instead a project list holding N MiB of text past ASCII. Run
// through bench/shared-take.sh. Also the web process's resident size before the command,
// once the answer is parsed (and dropped), and BENCH_IDLE_S (10) seconds later. Measures and
// never judges.

import { loadavg } from "node:os";
import { ok, sleep, startApp, waitFor } from "../e2e/support/app.js";
import { bundleProject, medianOfRuns } from "./app_setup.mjs";
import { residentBytesOf, webProcessOf } from "./web_process.mjs";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const TEXT_MIB = Number(process.env.BENCH_TEXT_MIB ?? 0);
const IDLE_S = Number(process.env.BENCH_IDLE_S ?? 10);
const AS_TEXT = process.env.BENCH_TAKE === "text";
const mib = (bytes) => Math.round(bytes / 2 ** 20);
const FILES = 200;
const FILE_BYTES = (50 * 1024 * 1024) / FILES;
const load = () => loadavg().map((l) => l.toFixed(2)).join(" ");

/** The command whose answer is taken. */
async function prepare(app) {
  if (TEXT_MIB) {
    const unit = "é€😀\u2028 plain words ";
    const description = unit.repeat(Math.ceil((TEXT_MIB * 2 ** 20) / Buffer.byteLength(unit)));
    await ok(app.command("create_project", { payload: { name: "text", description } }));
    return { name: "list_projects", args: {} };
  }
  const project = await bundleProject(app, FILES, FILE_BYTES);
  const args = { projectId: project.id, includeLabels: true, includeTags: true, includeNotes: true };
  return { name: "export_project_bundle", args };
}

async function oneRun(run) {
  const app = await startApp();
  try {
    const command = await prepare(app);
    await waitFor(() => app.script("return !!window.__corvantaShared"), "the page's extension is missing");
    const web = webProcessOf(app.pid);
    const residentBefore = residentBytesOf(web);
    const stages = await app.session.executeAsyncScript(
      `const [command, asText, done] = arguments;
       const message = JSON.stringify({ kind: "command", ...command });
       (async () => {
         const asked = performance.now();
         const reply = await window.webkit.messageHandlers.corvanta.postMessage(message);
         const replied = performance.now();
         // As the bridge does: an answer that came after its reply is looked for again.
         const take = asText ? (token) => window.__corvantaShared.take(token) : (token) => window.__corvantaShared.takeParsed(token);
         let tries = 0;
         let taken = take(reply.shared);
         for (; taken === null && tries < 1000; tries++) {
           await new Promise((resolve) => setTimeout(resolve, 5));
           taken = take(reply.shared);
         }
         const tookAt = performance.now();
         const answer = asText ? JSON.parse(taken) : taken[0];
         const parsed = performance.now();
         if (!answer || typeof answer !== "object") throw new Error("the answer is no object");
         return { replyMs: replied - asked, takeMs: tookAt - replied, parseMs: parsed - tookAt,
                  totalMs: parsed - asked, tries };
       })().then(done, (e) => done({ error: String(e) }));`,
      [command, AS_TEXT],
    );
    if (stages.error) throw new Error(stages.error);
    const residentParsed = residentBytesOf(web);
    await sleep(IDLE_S * 1000);
    const result = {
      load: load(),
      ...Object.fromEntries(Object.entries(stages).map(([k, v]) => [k, Math.round(v)])),
      residentMiB: [mib(residentBefore), mib(residentParsed), mib(residentBytesOf(web))],
    };
    console.log(`run ${run}: ${JSON.stringify(result)}`);
    return result;
  } finally {
    await app.close();
  }
}

const median = await medianOfRuns(RUNS, oneRun);
const keys = ["replyMs", "takeMs", "parseMs", "totalMs", "tries"];
console.log(`${AS_TEXT ? "text taken, then JSON.parse" : "parsed from the shared bytes"}, median of ${RUNS}: ${keys.map((k) => `${k} ${median(k)}`).join(", ")}; load now ${load()}`);
