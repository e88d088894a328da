import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync, existsSync, statSync } from "node:fs";
import { createHash } from "node:crypto";
import { join } from "node:path";
import { startApp, waitFor } from "../support/app.js";

test("the page's scheme serves no path holding a NUL", async () => {
  const app = await startApp();
  try {
    const fetched = (path) =>
      app.session.executeAsyncScript(
        `const [path, done] = arguments;
         fetch(path).then(async (r) => done([r.status, r.headers.get("content-security-policy") !== null]),
                          (e) => done(String(e)));`,
        [path],
      );
    assert.deepEqual(await fetched("/index.html"), [200, true]);
    for (const path of ["/index.html%00.png", "/index.html%00", "/%00", "/corvanta.svg%00.html", "/index.html%zz"]) {
      assert.deepEqual(await fetched(path), [404, false], path);
    }

    // A large answer is handed to the page in shared memory, taken once, byte for byte.
    const description = "é€".repeat(100000);
    const created = await app.command("create_project", { payload: { name: "Large", description } });
    assert.equal(JSON.parse(created.ok).description, description);
    const [reply, first, again] = await app.session.executeAsyncScript(
      `const done = arguments[0];
       window.webkit.messageHandlers.corvanta.postMessage(JSON.stringify({ kind: "command", name: "list_projects", args: {} }))
         .then((reply) => {
           const take = () => window.__corvantaShared.take(reply.shared);
           done([reply, take(), take()]);
         }, (e) => done(String(e)));`,
      [],
    );
    assert.match(reply.shared, /^\d+$/);
    assert.equal(JSON.parse(first)[0].description, description);
    assert.equal(again, null);
    assert.deepEqual(await app.command("list_projects").then((r) => JSON.parse(r.ok)[0].description), description);

    // Parsed by the engine from the shared bytes, taken once, the same value as its text
    // parsed; also for an answer that ends exactly where a memory page ends.
    const parsed = await app.session.executeAsyncScript(
      `const done = arguments[0];
       const shared = window.__corvantaShared;
       const post = (name, args = {}) => window.webkit.messageHandlers.corvanta.postMessage(JSON.stringify({ kind: "command", name, args }));
       const answerText = async () => shared.take((await post("list_projects")).shared);
       (async () => {
         const text = await answerText();
         const token = (await post("list_projects")).shared;
         const same = JSON.stringify(shared.takeParsed(token)) === JSON.stringify([JSON.parse(text)]);
         const again = shared.takeParsed(token);
         const [project] = JSON.parse(text);
         const bytes = new TextEncoder().encode(text).length;
         const filled = project.description + "a".repeat(Math.ceil(bytes / 4096 + 1) * 4096 - bytes);
         await post("delete_project", { id: project.id });
         await post("create_project", { payload: { name: project.name, description: filled } });
         const filledBytes = new TextEncoder().encode(await answerText()).length;
         const [[atPageEnd]] = shared.takeParsed((await post("list_projects")).shared);
         return [same, again, filledBytes % 4096, atPageEnd.description === filled];
       })().then(done, (e) => done(String(e)));`,
      [],
    );
    assert.deepEqual(parsed, [true, null, 0, true]);

    // Answers of several slices, made and checked in the page, arrive exactly as sent: one
    // pure ASCII, one with characters past ASCII in its later slice only.
    const arrived = await app.session.executeAsyncScript(
      `const done = arguments[0];
       const post = (name, args) => window.webkit.messageHandlers.corvanta.postMessage(JSON.stringify({ kind: "command", name, args }));
       const only = async () => {
         const projects = JSON.parse(window.__corvantaShared.take((await post("list_projects", {})).shared));
         return projects.length === 1 ? projects[0] : projects.length;
       };
       const plain = "The plan, 0-9 & a-z ~ {}[]!".repeat(700000);
       const cut = Math.floor(plain.length * 0.75);
       const marked = plain.slice(0, cut) + "é😀\u2028" + plain.slice(cut);
       (async () => {
         await post("delete_project", { id: (await only()).id });
         await post("create_project", { payload: { name: "Plain", description: plain } });
         const first = await only();
         await post("delete_project", { id: first.id });
         await post("create_project", { payload: { name: "Marked", description: marked } });
         const second = await only();
         return [first.description === plain, second.description === marked, second.description.slice(cut - 1, cut + 5)];
       })().then(done, (e) => done(String(e)));`,
      [],
    );
    assert.deepEqual(arrived, [true, true, "!é😀\u2028T"]);
  } finally {
    await app.close();
  }
});

test("a message nested too deep gets a clear error and the app keeps answering", async () => {
  const app = await startApp();
  try {
    const depth = 100000;
    const deep = "[".repeat(depth) + "]".repeat(depth);
    const sent = (kind) =>
      app.session.executeAsyncScript(
        `const [text, done] = arguments;
         window.webkit.messageHandlers.corvanta.postMessage(text).then(
           (reply) => done({ ok: reply }), (reason) => done({ rejected: String(reason.message ?? reason) }));`,
        [kind],
      );
    const refused = { rejected: "invalid bridge request: nested deeper than 512 levels" };
    assert.deepEqual(await sent(`{"kind":"command","name":"list_projects","args":{"deep":${deep}}}`), refused);
    assert.deepEqual(
      await sent(`{"kind":"plugin","plugin":"event","operation":"emit","args":{"event":"x","payload":${deep}}}`),
      refused,
    );
    assert.deepEqual(await sent(`{"kind":"test","args":{"phase":"enter","paths":${deep}}}`), refused);
    assert.equal(app.exitCode(), null);
    assert.deepEqual(await app.command("list_projects"), { ok: "[]" });
  } finally {
    await app.close();
  }
});

test("the driver's drag request answers an error for arguments of the wrong type", async () => {
  const app = await startApp();
  try {
    for (const [args, error] of [
      [{ phase: 7 }, "invalid drag phase: phase must be a text"],
      [{ phase: "over", x: "10" }, "invalid drag phase: x must be a number"],
      [{ phase: "enter", paths: "/a" }, "invalid drag phase: paths must be a list of texts"],
      [[1, 2], "invalid drag phase: expected an object of arguments"],
    ]) {
      assert.deepEqual(await app.request({ kind: "test", args }), { rejected: error }, JSON.stringify(args));
    }
    assert.deepEqual(await app.command("list_projects"), { ok: "[]" });
  } finally {
    await app.close();
  }
});

test("the bytes channel streams a large body to its file and refuses a NUL in its path", async () => {
  const app = await startApp();
  try {
    const upload = (query, size) =>
      app.session.executeAsyncScript(
        `const [query, size, done] = arguments;
         const bytes = new Uint8Array(size);
         for (let i = 0; i < size; i++) bytes[i] = (i * 7 + (i >> 16)) & 0xff;
         crypto.subtle.digest("SHA-256", bytes).then((digest) => {
           const hex = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
           return fetch("/__bridge/write_file?" + query, { method: "POST", body: bytes })
             .then(async (r) => done([r.status, await r.text(), hex]));
         }).catch((e) => done(String(e)));`,
        [query, size],
      );
    const target = join(app.home, "Downloads", "large.bin");
    const size = 48 * 1024 * 1024 + 5;
    const [status, text, digest] = await upload(`path=${encodeURIComponent(target)}&length=${size}`, size);
    assert.deepEqual([status, text], [200, ""]);
    assert.equal(statSync(target).size, size);
    assert.equal(createHash("sha256").update(readFileSync(target)).digest("hex"), digest);

    const smuggled = join(app.home, "x.bin");
    const [nulStatus, nulText] = await upload(`path=${encodeURIComponent(smuggled)}%00.png&length=4`, 4);
    assert.equal(nulStatus, 400);
    assert.equal(nulText, "invalid path in the query");
    assert.equal(existsSync(smuggled), false);
  } finally {
    await app.close();
  }
});

test("the page writes a large file in chunks, and a chunk out of place leaves the file as it was", async () => {
  const app = await startApp();
  try {
    await waitFor(() => app.script("return !!window.__corvantaTest"), "no test hooks");
    const downloads = join(app.home, "Downloads");
    const target = join(downloads, "chunked.bin");
    // Three chunks, the last a short one.
    const size = 2 * 8 * 1024 * 1024 + 5;
    const [outcome, digest] = await app.session.executeAsyncScript(
      `const [path, size, done] = arguments;
       const bytes = new Uint8Array(size);
       for (let i = 0; i < size; i++) bytes[i] = (i * 7 + (i >> 16)) & 0xff;
       crypto.subtle.digest("SHA-256", bytes).then(async (digest) => {
         const hex = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
         const outcome = await window.__corvantaTest.writeFileBytes(path, bytes).then(() => "written", String);
         done([outcome, hex]);
       }).catch((e) => done([String(e), ""]));`,
      [target, size],
    );
    assert.equal(outcome, "written");
    const sha = () => createHash("sha256").update(readFileSync(target)).digest("hex");
    assert.equal(statSync(target).size, size);
    assert.equal(sha(), digest);
    const leftovers = () => readdirSync(downloads).filter((name) => name.endsWith(".part"));
    assert.deepEqual(leftovers(), []);

    const chunk = (offset, text, more = "") =>
      app.session.executeAsyncScript(
        `const [query, text, done] = arguments;
         fetch("/__bridge/write_file?" + query, { method: "POST", body: new TextEncoder().encode(text) })
           .then(async (r) => done([r.status, await r.text()]), (e) => done(String(e)));`,
        [`path=${encodeURIComponent(target)}&offset=${offset}&length=${new TextEncoder().encode(text).length}${more}`, text],
      );
    const [opened, id] = await chunk(0, "abcd");
    assert.equal(opened, 200);
    assert.match(id, /^[1-9][0-9]*$/);  // the write's id, which its later chunks name
    assert.deepEqual(await chunk(4, "ef", `&write=${id}`), [200, id]);
    assert.equal(sha(), digest);  // the unfinished write is not the file yet
    assert.deepEqual(await chunk(4, "ef", `&write=${id}`), [403, `Failed to write ${target}: the chunk starts at byte 4 but the file holds 6 bytes`]);
    assert.equal(sha(), digest);
    assert.deepEqual(leftovers(), []);

    const [, again] = await chunk(0, "abcd");
    assert.deepEqual(await chunk(4, "ef", `&write=${again}&last=1`), [200, ""]);
    assert.equal(readFileSync(target, "utf8"), "abcdef");
    const below = `&last=1&createNew=1&beneath=${encodeURIComponent(downloads)}`;
    assert.deepEqual(await chunk(0, "x", below), [403, `Failed to write ${target}: File exists`]);
    assert.deepEqual(await chunk(0, "x", "&last=1&beneath=relative"), [
      403,
      "forbidden path: relative is outside the allowed scope of fs.write_file",
    ]);
    assert.equal(readFileSync(target, "utf8"), "abcdef");
    assert.deepEqual(leftovers(), []);
    assert.deepEqual(await chunk("-1", "x"), [400, "invalid offset in the query"]);
    assert.deepEqual(await app.command("list_projects"), { ok: "[]" });
  } finally {
    await app.close();
  }
});
