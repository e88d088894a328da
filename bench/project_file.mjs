// The project file's export and import in the page, with the 200-file, 50 MiB project the
// native bundle benchmark builds. Run through bench/project-file.sh. Per run, in a fresh
// app: the bundle command natively on the app's database (the reference), the page's export
// (command to file written, the save chooser answered at once), with the bundle command's
// own share of it as the export calls it (its answer kept natively), the import of that file
// (the two choosers answered at once), and, in the app started again on the same data, the
// bundle's answer read and parsed by the page. Memory is the web process's peak resident size (VmHWM),
// reset just before the export and again before the import: each one's peak above what the
// process held when it began, against the project file's size, beside the process's peak
// as a whole (which the page's own drawing memory dominates). The
// import is checked: every file restored with its size and a card for each, so an import
// that silently fell short is not timed as done.

import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, statSync } from "node:fs";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startApp, waitFor } from "../e2e/support/app.js";
import { bundleProject, medianOfRuns } from "./app_setup.mjs";
import { peakBytesOf, resetPeak, residentBytesOf, webProcessOf } from "./web_process.mjs";

const repo = join(dirname(fileURLToPath(import.meta.url)), "..");
const timeCommandTool = process.env.CORVANTA_TIME_COMMAND ?? join(repo, "build/time_command");
const load = () => loadavg().map((l) => l.toFixed(2)).join(" ");

/** The command's own time, natively, on the app's database: the reference for every ratio. */
function nativeCommandMs(app, name, args) {
  const out = execFileSync(timeCommandTool, [name, JSON.stringify(args), "1"], { env: app.env, maxBuffer: 1 << 20 });
  return JSON.parse(out.toString()).ms[0];
}

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const FILES = 200;
const FILE_BYTES = (50 * 1024 * 1024) / FILES;

/** Runs a page script that leaves its outcome in window.__benchOutcome, and waits for it. */
async function inPage(app, body, ...args) {
  await app.script(`window.__benchOutcome = null; (async () => { ${body} })().then(
      (value) => (window.__benchOutcome = { ok: true, value }),
      (reason) => (window.__benchOutcome = { ok: false, error: String(reason && reason.message || reason) }));`, ...args);
  const outcome = await waitFor(() => app.script("return window.__benchOutcome"), "the page did not finish", {
    tries: 1200,
    pauseMs: 250,
  });
  if (!outcome.ok) throw new Error(outcome.error);
  return outcome.value;
}

async function oneRun(run) {
  let app = await startApp();
  try {
    const project = await bundleProject(app, FILES, FILE_BYTES);
    await app.script("location.reload()");
    await waitFor(
      () => app.script("const t = window.__corvantaTest; return !!t && t.useProjectStore.getState().currentProjectId === arguments[0]", project.id),
      "the project is not current",
    );
    const bundleArgs = { projectId: project.id, includeLabels: true, includeTags: true, includeNotes: true };
    const nativeMs = nativeCommandMs(app, "export_project_bundle", bundleArgs);
    const loadedPeak = peakBytesOf(webProcessOf(app.pid));
    const webBeforeExport = webProcessOf(app.pid);
    resetPeak(webBeforeExport);
    const residentBeforeExport = residentBytesOf(webBeforeExport);
    const file = join(app.home, "bundle.corvanta");
    const restore = join(app.home, "restore");
    mkdirSync(restore);

    const timings = await inPage(
      app,
      `const [file, projectId] = arguments;
       const t = window.__corvantaTest.projectFile;
       const alerts = [];
       const args = { projectId, includeLabels: true, includeTags: true, includeNotes: true };
       const base = t.saveBundlePorts(() => undefined);
       // The command alone is timed inside the export, as the export calls it: a call of its
       // own beforehand would leave its answer in memory for the export's peak.
       let asked = 0;
       let answered = 0;
       const savePorts = { ...base, alert: (text) => alerts.push(text), saveDialog: async () => file,
         keepProjectBundle: async (a) => {
           asked = performance.now();
           const bundle = await base.keepProjectBundle(a);
           answered = performance.now();
           return bundle;
         } };
       const started = performance.now();
       await t.saveProjectBundle(savePorts, args);
       const exportEnd = performance.now();
       if (alerts.length) throw new Error("export: " + alerts.join(" | "));
       return { commandMs: answered - asked, exportTotalMs: exportEnd - started, exportAfterAnswerMs: exportEnd - answered };`,
      file,
      project.id,
    );
    const fileBytes = statSync(file).size;
    const web = webProcessOf(app.pid);
    const exportPeak = peakBytesOf(web);
    const wholePeakBeforeImport = Math.max(loadedPeak, exportPeak);
    resetPeak(web);
    const residentBeforeImport = residentBytesOf(web);

    const importMs = await inPage(
      app,
      `const [file, folder] = arguments;
       const t = window.__corvantaTest.projectFile;
       const alerts = [];
       const answers = [file, folder];
       const ports = { ...t.importBundlePorts(), openDialog: async () => answers.shift(), alert: (text) => alerts.push(text) };
       const started = performance.now();
       await t.importProjectBundle(ports);
       const ms = performance.now() - started;
       if (alerts.length) throw new Error("import: " + alerts.join(" | "));
       return ms;`,
      file,
      restore,
    );
    const importPeak = peakBytesOf(web);

    const target = join(restore, "bundle (Imported)");
    const restored = readdirSync(target).filter((name) => statSync(join(target, name)).size === FILE_BYTES).length;
    const cards = await app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length");
    if (restored !== FILES || cards !== FILES) throw new Error(`the import restored ${restored} files and ${cards} cards`);

    // The bundle's answer read and parsed by the page, as any command's answer is: in the app
    // started afresh on the same data, so that neither the export nor the import weighs on it
    // and it leaves nothing behind for them.
    await app.close({ keepRoot: true });
    app = await startApp({ root: app.root });
    await waitFor(() => app.script("return !!window.__corvantaTest"), "the page did not load again");
    // Timed once the start-up is over (the map drawn, the launch's update check asked), as a
    // user's export is: not against the first render and the first reads.
    await waitFor(() => app.script("return !!document.querySelector('canvas')"), "the map was not drawn again");
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const answerMs = await inPage(
      app,
      `const [projectId] = arguments;
       const args = { projectId, includeLabels: true, includeTags: true, includeNotes: true };
       const started = performance.now();
       const bundle = await window.__corvantaTest.invokeCommand("export_project_bundle", args);
       const ms = performance.now() - started;
       if (bundle.files.length !== ${FILES}) throw new Error("the answer holds " + bundle.files.length + " files");
       return ms;`,
      project.id,
    );

    const result = {
      load: load(),
      nativeMs: Math.round(nativeMs),
      answerMs: Math.round(answerMs),
      commandMs: Math.round(timings.commandMs),
      exportMs: Math.round(timings.exportTotalMs),
      exportAfterAnswerMs: Math.round(timings.exportAfterAnswerMs),
      importMs: Math.round(importMs),
      fileMiB: +(fileBytes / 2 ** 20).toFixed(1),
      exportGrowthMiB: Math.round((exportPeak - residentBeforeExport) / 2 ** 20),
      importGrowthMiB: Math.round((importPeak - residentBeforeImport) / 2 ** 20),
      importPeakMiB: Math.round(importPeak / 2 ** 20),
      loadedPeakMiB: Math.round(loadedPeak / 2 ** 20),
      wholePeakMiB: Math.round(Math.max(importPeak, wholePeakBeforeImport) / 2 ** 20),
    };
    console.log(`run ${run}: ${JSON.stringify(result)}`);
    return result;
  } finally {
    await app.close();
  }
}

const loads = [];
const median = await medianOfRuns(RUNS, async (run) => {
  const result = await oneRun(run);
  loads.push(result.load);
  return result;
});
const verdict = (pass) => (pass ? "PASS" : "OVER");
const [native, answer, command, exported, afterAnswer, imported, file, exportGrowth, growth, importPeak, loadedPeak, wholePeak] = [
  "nativeMs", "answerMs", "commandMs", "exportMs", "exportAfterAnswerMs", "importMs", "fileMiB", "exportGrowthMiB", "importGrowthMiB",
  "importPeakMiB", "loadedPeakMiB", "wholePeakMiB",
].map(median);
const ratio = (value, reference, target, unit = "the native command") =>
  `${(value / reference).toFixed(2)}x ${unit} (target <= ${target}x)  ${verdict(value <= target * reference)}`;
console.log(`median of ${RUNS}, ${FILES} files, ${file} MiB project file; load ${loads.join(" | ")} during the runs, ${load()} now:`);
console.log(`  bundle command, native          ${native} ms`);
console.log(`  its answer in the page, parsed  ${answer} ms = ${ratio(answer, native, 1.5)}`);
console.log(`  export, command to file         ${exported} ms = ${ratio(exported, native, 2)}`);
console.log(`  the command, kept, in it        ${command} ms = ${(command / native).toFixed(2)}x the native command`);
console.log(`  export, kept answer to file     ${afterAnswer} ms = ${(afterAnswer / native).toFixed(2)}x the native command`);
console.log(`  import                          ${imported} ms = ${ratio(imported, native, 3)}`);
console.log(`  export's peak above its start   ${exportGrowth} MiB = ${ratio(exportGrowth, file, 3, "the file")}`);
console.log(`  import's peak above its start   ${growth} MiB = ${ratio(growth, file, 3, "the file")}`);
console.log(`  web process during the import   ${importPeak} MiB peak = ${(importPeak / file).toFixed(2)}x the file`);
console.log(`  web process, whole run          ${wholePeak} MiB peak; ${loadedPeak} MiB with the page loaded, before any export`);
