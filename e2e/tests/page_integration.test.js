import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { startApp, waitFor } from "../support/app.js";

const run = promisify(execFile);

/** The visible windows titled "Corvanta" other than the main window (which has that title too). */
async function dialogWindows(main) {
  const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--name", "^Corvanta$"]).catch(() => ({ stdout: "" }));
  return stdout.trim().split("\n").filter((id) => id && id !== main);
}

const dialogWindow = (main) => waitFor(async () => (await dialogWindows(main)).pop(), "no dialog window");

test("alert shows a native dialog and returns at once; confirm answers later", async () => {
  const app = await startApp();
  try {
    const main = await app.xwindow();
    assert.equal(await app.script(`alert("Export failed"); return "went on";`), "went on");
    const alertDialog = await dialogWindow(main);
    await run("xdotool", ["windowactivate", "--sync", alertDialog]);
    await run("xdotool", ["key", "Return"]);
    await waitFor(async () => (await dialogWindows(main)).length === 0, "the message dialog did not close");

    const answer = app.session.executeAsyncScript(
      `const done = arguments[0];
       const pending = confirm("Delete the project?");
       pending.then(done, (e) => done("failed: " + e));`,
      [],
    );
    const confirmDialog = await dialogWindow(main);
    await run("xdotool", ["windowactivate", "--sync", confirmDialog]);
    await run("xdotool", ["key", "Escape"]);
    assert.equal(await answer, false);
  } finally {
    await app.close();
  }
});

test("a link to a new window opens in the default browser and the page stays", async () => {
  const app = await startApp();
  try {
    await app.script(`
      const link = document.createElement("a");
      link.id = "out";
      link.href = "https://example.org/guide";
      link.target = "_blank";
      link.textContent = "guide";
      link.style = "position:fixed;left:200px;top:200px;z-index:99999;font-size:40px;background:#fff";
      document.body.append(link);`);
    const link = await app.session.findElement("css selector", "#out");
    await app.session.elementClick(link["element-6066-11e4-a52e-4f735466cecf"]);
    const opened = join(app.home, "opened.txt");
    // The stand-in creates the file before its line is written: wait for the line.
    await waitFor(() => existsSync(opened) && readFileSync(opened, "utf8").endsWith("\n"), "the default browser was not started");
    assert.equal(readFileSync(opened, "utf8").trim(), "https://example.org/guide");
    assert.equal(await app.script("return location.href"), "corvanta://localhost/index.html");
  } finally {
    await app.close();
  }
});
