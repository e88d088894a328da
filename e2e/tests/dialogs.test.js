import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { startApp, sleep } from "../support/app.js";

const run = promisify(execFile);

async function answerDialog(title, keys) {
  const { stdout } = await run("xdotool", ["search", "--sync", "--onlyvisible", "--name", `^${title}$`]);
  const id = stdout.trim().split("\n").pop();
  await run("xdotool", ["windowactivate", "--sync", id]);
  await sleep(300);  // let the chooser settle its initial selection
  for (const key of keys) await run("xdotool", ["key", key]);
}

test("the file chooser answers the chosen path for save and open, null when cancelled", async () => {
  const app = await startApp();
  try {
    const target = join(app.home, "Downloads", "map.pdf");
    const saving = app.plugin("dialog", "save", {
      title: "Export as PDF",
      defaultPath: target,
      filters: [{ name: "PDF", extensions: ["pdf"] }],
    });
    await answerDialog("Export as PDF", ["Return"]);
    assert.deepEqual(await saving, { ok: JSON.stringify(target) });

    const existing = join(app.home, "project.corvanta");
    writeFileSync(existing, "{}");
    const opening = app.plugin("dialog", "open", { title: "Import Project", defaultPath: existing });
    await answerDialog("Import Project", ["Return"]);
    assert.deepEqual(await opening, { ok: JSON.stringify(existing) });

    const cancelled = app.plugin("dialog", "open", { title: "Choose Folder", directory: true });
    await answerDialog("Choose Folder", ["Escape"]);
    assert.deepEqual(await cancelled, { ok: "null" });
  } finally {
    await app.close();
  }
});
