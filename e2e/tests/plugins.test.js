import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, writeFileSync, existsSync, mkdirSync, readdirSync, symlinkSync } from "node:fs";
import { join } from "node:path";
import { startApp, waitFor } from "../support/app.js";

test("plugin operations outside the capability set are refused", async () => {
  const app = await startApp();
  try {
    assert.deepEqual(await app.plugin("fs", "remove", { path: join(app.home, "a.txt") }), {
      rejected: 'fs.remove not allowed: it is not in the capabilities of window "main"',
    });
    // An allowed one goes through.
    const downloads = await app.plugin("path", "resolve_directory", { directory: "Download" });
    assert.deepEqual(downloads, { ok: JSON.stringify(join(app.home, "Downloads")) });
  } finally {
    await app.close();
  }
});

test("open_path opens files under the home folder only", async () => {
  const app = await startApp();
  try {
    const inside = join(app.home, "brief.txt");
    writeFileSync(inside, "hello");
    assert.deepEqual(await app.plugin("opener", "open_path", { path: "/etc/hostname" }), {
      rejected: "forbidden path: /etc/hostname is outside the allowed scope of opener.open_path",
    });
    const escaped = `${app.home}/../../etc/hostname`;
    assert.ok((await app.plugin("opener", "open_path", { path: escaped })).rejected?.startsWith("forbidden path"));

    assert.deepEqual(await app.plugin("opener", "open_path", { path: inside }), { ok: "null" });
    const opened = join(app.home, "opened.txt");
    // The stand-in creates the file before its line is written: wait for the line.
    await waitFor(() => existsSync(opened) && readFileSync(opened, "utf8").endsWith("\n"), "the default application was not started");
    assert.equal(readFileSync(opened, "utf8").trim(), inside);

    // Revealing has no path restriction; without a file manager on the bus the folder opens.
    const elsewhere = join(app.root, "elsewhere.txt");
    writeFileSync(elsewhere, "x");
    assert.deepEqual(await app.plugin("opener", "reveal_item_in_dir", { path: elsewhere }), { ok: "null" });
    await waitFor(() => readFileSync(opened, "utf8").includes(app.root + "\n"), "the folder was not opened");
  } finally {
    await app.close();
  }
});

test("file access reads and writes, bytes travel as a request body", async () => {
  const app = await startApp();
  try {
    const folder = join(app.home, "exports");
    assert.deepEqual(await app.plugin("fs", "mkdir", { path: folder, recursive: true }), { ok: "null" });
    const text = join(folder, "map.svg");
    assert.deepEqual(await app.plugin("fs", "write_text_file", { path: text, contents: "<svg/>" }), { ok: "null" });
    assert.deepEqual(await app.plugin("fs", "read_text_file", { path: text }), { ok: '"<svg/>"' });

    const upload = (path) =>
      app.session.executeAsyncScript(
        `const [path, done] = arguments;
         fetch("/__bridge/write_file?length=4&path=" + encodeURIComponent(path), {
           method: "POST", body: new Uint8Array([0, 1, 2, 255]) })
         .then(async (r) => done([r.status, await r.text()]), (e) => done(String(e)));`,
        [path],
      );
    const binary = join(folder, "map.png");
    assert.deepEqual(await upload(binary), [200, ""]);
    assert.deepEqual([...readFileSync(binary)], [0, 1, 2, 255]);
    assert.deepEqual(await upload("relative.png"), [
      403,
      "forbidden path: relative.png is outside the allowed scope of fs.write_file",
    ]);

    // An exclusive folder refuses what exists; below a folder, a planted link is never passed.
    assert.deepEqual(await app.plugin("fs", "mkdir", { path: folder, exclusive: true }), {
      rejected: `Failed to create the folder ${folder}: File exists`,
    });
    const elsewhere = join(app.home, "elsewhere");
    mkdirSync(elsewhere);
    symlinkSync(elsewhere, join(folder, "link"));
    const through = join(folder, "link", "restored");
    assert.deepEqual(await app.plugin("fs", "mkdir", { path: through, recursive: true, beneath: folder }), {
      rejected: `Failed to create the folder ${through}: ${join(folder, "link")} is a symbolic link`,
    });
    assert.deepEqual(readdirSync(elsewhere), []);
  } finally {
    await app.close();
  }
});
