// What the benchmarks in the real application share to set a map up: reading a command's
// answer, creating many relationships in few driver round trips, reloading the page, the
// machine's load; and running a long page operation with a command's round trips sent
// alongside it. It hands back what it saw and never judges a figure.

import { mkdirSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { waitFor } from "../e2e/support/app.js";

export const loadAverage = () => loadavg().map((l) => l.toFixed(1)).join(" ");

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/**
 * Runs `oneRun(run)` for runs 1 to `runs`, one after the other, and answers a figure's
 * median across their results by its key.
 */
export async function medianOfRuns(runs, oneRun) {
  const results = [];
  for (let run = 1; run <= runs; run++) results.push(await oneRun(run));
  return (key) => median(results.map((r) => r[key]));
}

/** The answer of a command sent through `app.command`, or its error thrown. */
export function ok(reply) {
  if (!("ok" in reply)) throw new Error(reply.rejected);
  return JSON.parse(reply.ok);
}

/**
 * Creates a relationship for each [sourceId, targetId] pair, labelled `type`. Many creations
 * in one page call: one driver round trip each would take minutes. The batches stay small
 * enough to finish within the driver's script timeout on a busy machine.
 */
export async function createRelationships(app, projectId, pairs, type = "") {
  for (let i = 0; i < pairs.length; i += 500) {
    const failed = await app.session.executeAsyncScript(
      `const [projectId, pairs, type, done] = arguments;
       const post = (args) => window.webkit.messageHandlers.corvanta.postMessage(
         JSON.stringify({ kind: "command", name: "create_relationship", args }));
       Promise.allSettled(pairs.map(([sourceId, targetId]) => post({ projectId, sourceId, targetId, type,
         bidirectional: false, controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0 })))
         .then((results) => done(results.filter((r) => r.status === "rejected").map((r) => String(r.reason)).slice(0, 1)));`,
      [projectId, pairs.slice(i, i + 500), type],
    );
    if (failed.length) throw new Error(`create_relationship: ${failed[0]}`);
  }
}

/** Reloads the page and waits for the new one to be loaded (and its test hooks, when asked). */
export async function reloadPage(app, { hooks = false } = {}) {
  const origin = await app.script("return performance.timeOrigin");
  await app.script("setTimeout(() => location.reload(), 0)");
  await waitFor(
    () =>
      app
        .script(
          "return performance.timeOrigin !== arguments[0] && document.readyState === 'complete' && (!arguments[1] || !!window.__corvantaTest)",
          origin,
          hooks,
        )
        .catch(() => false),
    "the page did not reload",
    { pauseMs: 20, tries: 1000 },
  );
}

/** Twenty small text files in `folder` for the cards to point at. */
export function cardFiles(folder) {
  const files = [];
  for (let i = 0; i < 20; i++) {
    const file = join(folder, `file-${i}.txt`);
    writeFileSync(file, `card ${i}\n`);
    files.push(file);
  }
  return files;
}

/**
 * Runs a long page operation while "list_projects" is sent every 100 ms alongside it, and
 * waits for it to end. `prepare` is script text run first (its `arguments` are `args`);
 * `operation` is an expression for a promise of { ok, error }, timed from its start. The
 * page does the work on its own and leaves the outcome for polling: a script that waited
 * for it would run into the driver's script timeout. Answers { ok, error, ms, pings }, the
 * round trips' times sorted (-1 for one that failed).
 */
export async function withPings(app, { prepare = "", operation, what }, ...args) {
  await app.script(
    `${prepare}
     const handler = window.webkit.messageHandlers.corvanta;
     const pings = [];
     let running = true;
     const ping = () => {
       if (!running) return;
       const sent = performance.now();
       handler.postMessage(JSON.stringify({ kind: "command", name: "list_projects", args: {} }))
         .then(() => pings.push(performance.now() - sent), () => pings.push(-1));
       setTimeout(ping, 100);
     };
     const started = performance.now();
     ping();
     (${operation}).then((outcome) => {
       running = false;
       window.__benchOutcome = { ...outcome, ms: performance.now() - started, pings };
     });`,
    ...args,
  );
  const outcome = await waitFor(() => app.script("return window.__benchOutcome ?? null"), `the ${what} did not end`, {
    tries: 1200,
    pauseMs: 500,
  });
  return { ...outcome, pings: [...outcome.pings].sort((a, b) => a - b) };
}

/** The round trips' figures a benchmark reports, from the sorted times `withPings` answers. */
export const pingFigures = (pings) => ({
  pingMedianMs: Math.round(median(pings)),
  pingWorstMs: Math.round(pings[pings.length - 1]),
  pings: pings.length,
});

/**
 * A project of `files` cards, each on a file of `fileBytes` bytes (the same pattern in each)
 * in the folder "bundle" of the app's home: the large project the project-file benchmarks
 * export. Answers the project.
 */
export async function bundleProject(app, files, fileBytes) {
  const folder = join(app.home, "bundle");
  mkdirSync(folder);
  const content = Buffer.alloc(fileBytes);
  for (let i = 0; i < fileBytes; i++) content[i] = (i * 31 + 7) & 0xff;
  for (let i = 0; i < files; i++) writeFileSync(join(folder, `file-${i}.txt`), content);
  const project = ok(await app.command("create_project", { payload: { name: "bundle", description: null } }));
  const nodes = Array.from({ length: files }, (_, i) => ({ path: join(folder, `file-${i}.txt`), posX: i, posY: 0 }));
  ok(await app.command("add_nodes", { payload: { projectId: project.id, nodes } }));
  return project;
}
