// The import's two native choosers open in the home folder: a name typed relative to it and
// Enter choose the project file and then the folder to restore into, with no click first.
// Real keys only; the restored file is read back from the disk.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { ok, sleep, startOnMap, waitFor, xdotool } from "../support/app.js";
import { waitForChooser, waitForChooserClosed } from "../support/file_chooser.js";
import { recordAlerts } from "../support/page_input.js";
import { clickMenuItem, openMenu, waitForMenuClosed } from "../support/topbar.js";

/** Types a name into the chooser as it opened, without moving it first, and presses Enter. */
async function typeIntoChooser(title, name) {
  await waitForChooser(title);
  await xdotool("key", "--clearmodifiers", "ctrl+l");
  await sleep(300);
  await xdotool("type", "--delay", 20, name);
  // The field offers the rest of a matching name selected: drop it, then accept.
  await sleep(600);
  await xdotool("key", "Delete");
  await xdotool("key", "Return");
  await waitForChooserClosed(title);
}

test("both import choosers open in the home folder, so a typed relative name and Enter choose it", async () => {
  const app = await startOnMap();
  try {
    const source = join(app.home, "Evidence");
    mkdirSync(source);
    writeFileSync(join(source, "a.txt"), "restored bytes");
    writeFileSync(join(source, "b.txt"), "");
    const nodes = ["a.txt", "b.txt"].map((name, i) => ({ path: join(source, name), posX: 300 * i, posY: 0 }));
    await ok(app.command("add_nodes", { payload: { projectId: app.projectId, nodes } }));
    const bundle = await ok(app.command("export_project_bundle", { projectId: app.projectId, includeLabels: true, includeTags: true, includeNotes: true }));
    writeFileSync(join(app.home, "typed.corvanta"), JSON.stringify(bundle));
    mkdirSync(join(app.home, "restore here"));
    const alerts = await recordAlerts(app);

    await openMenu(app, "File");
    await clickMenuItem(app, "Import ProjectCtrl+Shift+I");
    await waitForMenuClosed(app);
    await typeIntoChooser("Open", "typed.corvanta");
    await typeIntoChooser("Choose a folder to restore project files into", "restore here");

    const restored = join(app.home, "restore here", "Case (Imported)", "a.txt");
    await waitFor(() => existsSync(restored), `nothing restored at ${restored}: ${readdirSync(join(app.home, "restore here"), { recursive: true })}`, { tries: 300 });
    assert.equal(readFileSync(restored, "utf8"), "restored bytes");
    assert.deepEqual(await alerts(), []);
  } finally {
    await app.close();
  }
});
