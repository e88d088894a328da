import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { closeSync, mkdirSync, openSync, ftruncateSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { startApp } from "../support/app.js";

// Sends the requests at once from the page and answers each one's outcome, or "no answer"
// for one still pending after the wait: a call that holds the main thread holds them all.
function sentTogether(app, messages, waitMs = 8000) {
  return app.session.executeAsyncScript(
    `const [messages, waitMs, done] = arguments;
     const send = (message) => new Promise((resolve) => {
       setTimeout(() => resolve({ pending: "no answer" }), waitMs);
       window.webkit.messageHandlers.corvanta.postMessage(JSON.stringify(message)).then(
         (reply) => resolve({ ok: reply }),
         (reason) => resolve({ rejected: reason instanceof Error ? reason.message : String(reason) }));
     });
     Promise.all(messages.map(send)).then(done);`,
    [messages, waitMs],
  );
}

describe("the page's file calls", () => {
  let app;
  before(async () => {
    app = await startApp();
  });
  after(() => app?.close());

  test("answer at once for pipes, devices and oversized files, and never hold other calls", async () => {
    const fifo = join(app.home, "pipe");
    execFileSync("mkfifo", [fifo]);
    const big = join(app.home, "big.bin");
    const handle = openSync(big, "w");
    ftruncateSync(handle, 2 * 1024 ** 3 + 1); // sparse: no room taken
    closeSync(handle);
    const fs = (operation, args) => ({ kind: "plugin", plugin: "fs", operation, args });
    const notRegular = (path) => ({ rejected: `Failed to read: ${path} is not a regular file` });
    const cases = [
      [fs("read_file", { path: fifo }), notRegular(fifo)],
      [fs("read_text_file", { path: fifo }), notRegular(fifo)],
      [fs("read_text_file_lines", { path: fifo }), { rejected: `Failed to open: ${fifo} is not a regular file` }],
      [fs("open", { path: fifo, append: true }), { rejected: `Failed to open: ${fifo} is not a regular file` }],
      [fs("write_text_file", { path: fifo, contents: "x", append: true }), { rejected: `Failed to write: ${fifo} is not a regular file` }],
      [fs("read_file", { path: "/dev/zero" }), notRegular("/dev/zero")],
      [fs("read_file", { path: "/dev/urandom", chunked: true }), notRegular("/dev/urandom")],
      [
        fs("read_file", { path: big, chunked: true }),
        { rejected: `Failed to read ${big}: the file holds 2147483649 bytes, more than the limit of 2147483648 bytes` },
      ],
      [{ kind: "command", name: "list_projects", args: {} }, { ok: "[]" }],
    ];
    const answers = await sentTogether(app, cases.map(([message]) => message));
    for (const [index, [message, expected]] of cases.entries()) {
      assert.deepEqual(answers[index], expected, JSON.stringify(message));
    }
    assert.equal(app.exitCode(), null);
  });

  test("bring a large file to the page whole, in chunks of at most 8 MiB", async () => {
    const path = join(app.home, "large.bin");
    const bytes = Buffer.alloc(20 * 1024 * 1024 + 3);
    for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 131) >> 3;
    writeFileSync(path, bytes);
    const read = await app.session.executeAsyncScript(
      `const [path, done] = arguments;
       const call = (args) => window.webkit.messageHandlers.corvanta
         .postMessage(JSON.stringify({ kind: "plugin", plugin: "fs", operation: "read_file", args }))
         .then((reply) => JSON.parse(reply));
       (async () => {
         const first = await call({ path, chunked: true });
         const out = new Uint8Array(first.size);
         let filled = 0, largest = 0, answers = 1;
         const take = (data) => {
           const part = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
           largest = Math.max(largest, part.length);
           out.set(part, filled);
           filled += part.length;
         };
         take(first.data);
         while (filled < first.size) { take(await call({ rid: first.rid })); answers++; }
         const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", out));
         done({ size: first.size, answers, largest, sha: [...digest].map((b) => b.toString(16).padStart(2, "0")).join("") });
       })().catch((e) => done({ error: String(e?.message ?? e) }));`,
      [path],
    );
    assert.deepEqual(read, {
      size: bytes.length,
      answers: 3,
      largest: 8 * 1024 * 1024,
      sha: createHash("sha256").update(bytes).digest("hex"),
    });
  });

  test("list only what lies in the scope while a link in the home folder is swapped to a folder outside", async () => {
    const inside = join(app.home, "folder");
    const outside = join(app.root, "outside");
    mkdirSync(inside);
    mkdirSync(outside);
    writeFileSync(join(inside, "inside-entry"), "");
    writeFileSync(join(outside, "outside-entry"), "");
    const link = join(app.home, "folder-link");
    // Another process swaps the link as fast as it can, each swap one rename.
    const swapper = spawn("sh", ["-c", 'while :; do ln -sfn "$1" "$3.n"; mv -T "$3.n" "$3"; ln -sfn "$2" "$3.n"; mv -T "$3.n" "$3"; done', "sh", inside, outside, link]);
    try {
      const listings = await app.session.executeAsyncScript(
        `const [path, done] = arguments;
         const call = () => window.webkit.messageHandlers.corvanta
           .postMessage(JSON.stringify({ kind: "plugin", plugin: "fs", operation: "read_dir", args: { path } }))
           .then((reply) => JSON.parse(reply).map((entry) => entry.name).join(","), (e) => "refused");
         Promise.all(Array.from({ length: 600 }, call)).then(done);`,
        [link],
      );
      assert.ok(listings.includes("inside-entry"), "no call landed inside");
      assert.deepEqual(listings.filter((names) => names.includes("outside-entry")), []);
    } finally {
      swapper.kill();
    }
  });
});
