// A large command answer taken by the page, stage by stage: with the project-file benchmark's
// 200-file, 50 MiB project, the bundle command through the message bridge, the reply that
// names its token, the take from the page's extension and JSON.parse, each in a fresh app
// (the first large answer of a web process is the one the page waits for). Run through
// bench/shared-take.sh. Measures and never judges.

import { mkdirSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { ok, startApp, waitFor } from "../e2e/support/app.js";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const FILES = 200;
const FILE_BYTES = (50 * 1024 * 1024) / FILES;
const load = () => loadavg().map((l) => l.toFixed(2)).join(" ");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function oneRun(run) {
  const app = await startApp();
  try {
    const folder = join(app.home, "bundle");
    mkdirSync(folder);
    const content = Buffer.alloc(FILE_BYTES);
    for (let i = 0; i < FILE_BYTES; i++) content[i] = (i * 31 + 7) & 0xff;
    for (let i = 0; i < FILES; i++) writeFileSync(join(folder, `file-${i}.txt`), content);
    const project = await ok(app.command("create_project", { payload: { name: "bundle", description: null } }));
    const nodes = Array.from({ length: FILES }, (_, i) => ({ path: join(folder, `file-${i}.txt`), posX: i, posY: 0 }));
    await ok(app.command("add_nodes", { payload: { projectId: project.id, nodes } }));
    await waitFor(() => app.script("return !!window.__corvantaShared"), "the page's extension is missing");
    const textMiB = Number(process.env.BENCH_TEXT_MIB ?? 0);
    if (textMiB) {
      const unit = "é€😀\u2028 plain words ";
      const description = unit.repeat(Math.ceil((textMiB * 2 ** 20) / Buffer.byteLength(unit)));
      await ok(app.command("create_project", { payload: { name: "text", description } }));
    }
    const stages = await app.session.executeAsyncScript(
      `const projectId = arguments[0]; const done = arguments[arguments.length - 1];
       const args = { projectId, includeLabels: true, includeTags: true, includeNotes: true };
       const message = arguments.length > 2 && arguments[1]
         ? JSON.stringify({ kind: "command", name: "list_projects", args: {} })
         : JSON.stringify({ kind: "command", name: "export_project_bundle", args });
       (async () => {
         const asked = performance.now();
         const reply = await window.webkit.messageHandlers.corvanta.postMessage(message);
         const replied = performance.now();
         let tries = 0;
         let text = window.__corvantaShared.take(reply.shared);
         while (text === null) {
           tries++;
           await new Promise((resolve) => setTimeout(resolve, 5));
           text = window.__corvantaShared.take(reply.shared);
         }
         const taken = performance.now();
         const inside = window.__corvantaShared.stages?.() ?? "";
         const bundle = typeof text === "string" ? JSON.parse(text) : text;
         const parsed = performance.now();
         if (!bundle || typeof bundle !== "object") throw new Error("the answer is no bundle");
         return { replyMs: replied - asked, takeMs: taken - replied, parseMs: parsed - taken,
                  totalMs: parsed - asked, tries, bytes: text.length, inside };
       })().then(done, (e) => done({ error: String(e) }));`,
      [project.id, textMiB > 0],
    );
    if (stages.error) throw new Error(stages.error);
    const result = { load: load(), ...Object.fromEntries(Object.entries(stages).map(([k, v]) => [k, typeof v === "number" ? Math.round(v) : v])) };
    console.log(`run ${run}: ${JSON.stringify(result)}`);
    return result;
  } finally {
    await app.close();
  }
}

const results = [];
for (let run = 1; run <= RUNS; run++) results.push(await oneRun(run));
const keys = ["replyMs", "takeMs", "parseMs", "totalMs", "tries"];
console.log(`median of ${RUNS}: ${keys.map((k) => `${k} ${median(results.map((r) => r[k]))}`).join(", ")}; load now ${load()}`);
