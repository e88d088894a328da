// A database file whose pages were overwritten between two runs: the app says so once,
// naming the file, keeps the user's changes out of it, and leaves its bytes as they were.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { closeSync, openSync, readFileSync, rmSync, writeSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { ok, sleep, startApp, waitFor, windowGeometry } from "../support/app.js";
import { dismissMessage, visibleWindows } from "../support/file_chooser.js";
import { clickOn, countCommands, typeText } from "../support/page_input.js";

const run = promisify(execFile);
const PAGE_SIZE = 4096;

/** The main window: the largest window of that title (the message dialog is small). */
async function mainWindow() {
  let best = null;
  for (const id of await visibleWindows("Corvanta")) {
    const { WIDTH: width, HEIGHT: height } = await windowGeometry(id);
    if (!best || width * height > best.area) best = { id, area: width * height };
  }
  return best?.id;
}

test("a damaged database is told once, refuses a project created in the sidebar, and keeps its bytes", async () => {
  const first = await startApp();
  await ok(first.command("create_project", { payload: { name: "Kept", description: "" } }));
  await ok(first.command("set_app_preference", { key: "theme", value: "dark" }));
  await first.close({ keepRoot: true });
  const file = join(first.root, "data/corvanta/corvanta.db");

  // Overwrite the project table's first page, as a failing disk might.
  const { stdout } = await run("sqlite3", ["-readonly", file, "SELECT rootpage FROM sqlite_master WHERE name='projects'"]);
  const page = Number(stdout.trim());
  assert.ok(page > 1, `no page for the projects table: ${stdout}`);
  const fd = openSync(file, "r+");
  writeSync(fd, Buffer.alloc(PAGE_SIZE, 0xa5), 0, PAGE_SIZE, (page - 1) * PAGE_SIZE);
  closeSync(fd);
  const damaged = readFileSync(file);

  const app = await startApp({ root: first.root });
  try {
    const shown = () => app.script("return window.__corvantaTest.shownDatabaseDamage()");
    const text = await waitFor(shown, "no alert for the damaged database");
    assert.ok(
      text.startsWith(`The database file ${file} is damaged: Failed to query projects: database disk image is malformed`),
      text,
    );
    assert.match(text, /keeps the file as it is/);
    const main = await waitFor(mainWindow, "no main window");
    await dismissMessage(main);

    // A project created with the real pointer and keys is refused with the damage, and nothing
    // reaches the file; neither does a change sent straight to the command.
    const sent = await countCommands(app);
    await clickOn(app, "button", { text: "New project" });
    await waitFor(
      () => app.script(`return document.activeElement?.closest('[role="dialog"]') && document.activeElement.value === ""`),
      "the create dialog's name field did not take the focus",
    );
    await typeText(app, "Lost");
    await app.pressKeys("Return");
    await waitFor(async () => (await sent("create_project")) === 1, "the dialog sent no create_project");
    const refusal = await waitFor(
      () => app.script(`const a = document.querySelector('[role="dialog"] [role="alert"]'); return a && a.textContent;`),
      "the dialog showed no error",
    );
    assert.match(refusal, /Failed to query projects: database disk image is malformed/);
    await app.pressKeys("Escape");
    await waitFor(() => app.script(`return !document.querySelector('[role="dialog"]')`), "the create dialog stayed open");
    const created = await app.command("create_project", { payload: { name: "Direct", description: "" } });
    assert.equal(created.rejected, "Failed to query projects: database disk image is malformed");
    const preference = await app.command("set_app_preference", { key: "theme", value: "light" });
    assert.equal(preference.rejected, "Failed to query projects: database disk image is malformed");
    assert.deepEqual(await app.script("return window.__corvantaTest.useProjectStore.getState().projects"), []);

    // Told once: no second message for the same damage.
    await sleep(1000);
    assert.deepEqual(await visibleWindows("Corvanta"), [main], "a second message appeared");
  } finally {
    await app.close({ keepRoot: true });
  }
  // Read after the app has ended: its last connection's close is behind it.
  const kept = readFileSync(file).equals(damaged);
  rmSync(first.root, { recursive: true, force: true });
  assert.ok(kept, "the damaged file was written");
});
