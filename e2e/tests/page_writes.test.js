// Writes from the page through the bytes channel: writes of one file never mix, a body the
// engine cannot read is refused without ending the app, bytes given in shared memory land
// exactly, and a write killed part-way leaves nothing in the folder.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync, readlinkSync, writeFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { startApp, waitFor } from "../support/app.js";

// Posts one chunk from the page; answers [status, text].
const post = (app, query, body) =>
  app.session.executeAsyncScript(
    `const [query, body, done] = arguments;
     const bytes = new TextEncoder().encode(body);
     fetch("/__bridge/write_file?" + query + "&length=" + bytes.length, { method: "POST", body: bytes })
       .then(async (r) => done([r.status, await r.text()]), (e) => done(String(e)));`,
    [query, body],
  );

// Posts a Blob of `size` bytes with fetch or XMLHttpRequest, claiming its length; answers
// [status, text].
const postBlob = (app, how, query, size) =>
  app.session.executeAsyncScript(
    `const [how, query, size, done] = arguments;
     const url = "/__bridge/write_file?" + query + "&length=" + size;
     const blob = new Blob([new Uint8Array(size).fill(120)]);
     if (how === "fetch") {
       fetch(url, { method: "POST", body: blob })
         .then(async (r) => done([r.status, await r.text()]), (e) => done(String(e)));
     } else {
       const xhr = new XMLHttpRequest();
       xhr.open("POST", url);
       xhr.onload = () => done([xhr.status, xhr.responseText]);
       xhr.onerror = () => done("network error");
       xhr.send(blob);
     }`,
    [how, query, size],
  );

test("page writes never mix, and a body that cannot be read is refused", async () => {
  const app = await startApp();
  try {
    const downloads = join(app.home, "Downloads");
    const target = join(downloads, "shared.txt");
    const path = `path=${encodeURIComponent(target)}`;
    // Two writes of one file, interleaved: A0, B0, then the last chunks in either order.
    for (const [first, second] of [["a", "b"], ["b", "a"]]) {
      const ids = {};
      for (const name of ["a", "b"]) {
        const [status, id] = await post(app, `${path}&offset=0`, name.repeat(4));
        assert.equal(status, 200);
        ids[name] = id;
      }
      assert.notEqual(ids.a, ids.b);
      for (const name of [first, second]) {
        const ended = await post(app, `${path}&offset=4&write=${ids[name]}&last=1`, name.toUpperCase().repeat(4));
        assert.deepEqual(ended, [200, ""]);
        assert.equal(readFileSync(target, "utf8"), name.repeat(4) + name.toUpperCase().repeat(4));
      }
    }
    // A chunk naming another file's write is refused, and that write ends.
    const [, id] = await post(app, `${path}&offset=0`, "cccc");
    const other = join(downloads, "other.txt");
    assert.deepEqual(await post(app, `path=${encodeURIComponent(other)}&offset=4&write=${id}&last=1`, "dddd"), [
      403,
      `Failed to write ${other}: write ${id} is of another file`,
    ]);
    assert.equal(existsSync(other), false);
    assert.equal(readFileSync(target, "utf8"), "aaaaAAAA");

    // A Blob, by fetch or XMLHttpRequest, is refused and the file stays as it was: the engine
    // cannot stream the first, and hands the second over empty.
    for (const how of ["fetch", "xhr"]) {
      for (const size of [1, 5 * 1024 * 1024]) {
        const refusal =
          how === "fetch"
            ? [400, `Failed to write ${target}: the body's kind cannot be read; send raw bytes`]
            : [403, `Failed to write ${target}: the body ended after 0 of ${size} bytes`];
        assert.deepEqual(await postBlob(app, how, `${path}&offset=0&last=1`, size), refusal, `${how} ${size}`);
        assert.equal(app.exitCode(), null, `${how} ${size}`);
        assert.equal(readFileSync(target, "utf8"), "aaaaAAAA", `${how} ${size}`);
      }
    }
    assert.deepEqual(readdirSync(downloads).sort(), ["shared.txt"]);

    // Large chunks are given in shared memory, a view into a larger buffer among them; the
    // file holds exactly the bytes, in order.
    const given = join(downloads, "given.bin");
    const size = 8 * 1024 * 1024 + 70 * 1024 + 3;
    const outcome = await app.session.executeAsyncScript(
      `const [path, size, done] = arguments;
       const whole = new Uint8Array(size + 5);
       for (let i = 0; i < whole.length; i++) whole[i] = (i * 131 + (i >> 12)) & 0xff;
       window.__corvantaTest.writeFileBytes(path, whole.subarray(5))
         .then(() => done("written"), (e) => done(String(e)));`,
      [given, size],
    );
    assert.equal(outcome, "written");
    const written = readFileSync(given);
    assert.equal(written.length, size);
    assert.ok(written.every((b, i) => b === (((i + 5) * 131 + ((i + 5) >> 12)) & 0xff)));
    // Only a Uint8Array can be given; a token nobody gave is refused once the wait is over.
    assert.equal(
      await app.script(`try { window.__corvantaShared.give([1, 2]); return "given"; } catch (e) { return e.message; }`),
      "The bytes could not be handed over: they are not a Uint8Array",
    );
    assert.deepEqual(await post(app, `path=${encodeURIComponent(given)}&offset=0&last=1&shared=999999`, "abc"), [
      400,
      `Failed to write ${given}: the bytes the page gave never arrived`,
    ]);
    assert.equal(readFileSync(given).length, size);
    assert.deepEqual(await app.command("list_projects"), { ok: "[]" });
  } finally {
    await app.close();
  }
});

// The descriptors of the app's files that are open in `folder`, a nameless one included
// (it reads "<folder>/#<inode> (deleted)").
const openIn = (pid, folder) => {
  try {
    return readdirSync(`/proc/${pid}/fd`)
      .map((fd) => {
        try {
          return readlinkSync(`/proc/${pid}/fd/${fd}`);
        } catch {
          return "";
        }
      })
      .filter((target) => target.startsWith(folder + "/"));
  } catch {
    return [];
  }
};

test("a write killed part-way leaves nothing in the folder, then or after the next write", async () => {
  let app = await startApp();
  const root = app.root;
  const downloads = join(app.home, "Downloads");
  const target = join(downloads, "big.bin");
  writeFileSync(target, "the file before");
  try {
    await waitFor(() => app.script("return !!window.__corvantaTest"), "no test hooks");
    // 160 MiB in 20 chunks: the write is still under way when the app is killed.
    await app.script(
      `const [path] = arguments;
       const bytes = new Uint8Array(160 * 1024 * 1024).fill(7);
       window.__writeOutcome = "running";
       window.__corvantaTest.writeFileBytes(path, bytes).then(() => (window.__writeOutcome = "written"), String);`,
      target,
    );
    const pid = app.pid;
    await waitFor(() => openIn(pid, downloads).length > 0, "the write never opened its file", { pauseMs: 20 });
    process.kill(pid, "SIGKILL");
    await waitFor(() => app.exitCode() !== null, "the app did not end");
    assert.equal(app.exitCode(), 137);
    assert.deepEqual(readdirSync(downloads).sort(), ["big.bin"]);
    assert.equal(readFileSync(target, "utf8"), "the file before");
    await app.close({ keepRoot: true });

    // What a write on a file system without nameless files leaves when killed: the next write
    // of the destination removes it.
    const leftover = join(downloads, ".big.bin.0123456789abcdef.part");
    writeFileSync(leftover, "a killed write's part");
    app = await startApp({ root });
    await waitFor(() => app.script("return !!window.__corvantaTest"), "no test hooks");
    const outcome = await app.session.executeAsyncScript(
      `const [path, done] = arguments;
       window.__corvantaTest.writeFileBytes(path, new Uint8Array(9 * 1024 * 1024).fill(9))
         .then(() => done("written"), (e) => done(String(e)));`,
      [target],
    );
    assert.equal(outcome, "written");
    assert.deepEqual(readdirSync(downloads).sort(), ["big.bin"]);
    const written = readFileSync(target);
    assert.equal(written.length, 9 * 1024 * 1024);
    assert.ok(written.every((b) => b === 9));
  } finally {
    await app.close();
  }
});
