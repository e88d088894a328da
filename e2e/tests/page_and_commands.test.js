import { test } from "node:test";
import assert from "node:assert/strict";
import { startApp } from "../support/app.js";

test("the page comes from the embedded assets under the app's origin", async () => {
  const app = await startApp();
  try {
    const page = await app.script(`return {
      href: location.href,
      title: document.title,
      scripts: [...document.scripts].map((s) => s.src),
      styles: [...document.styleSheets].map((s) => s.href),
    }`);
    assert.equal(page.href, "corvanta://localhost/index.html");
    assert.equal(page.title, "Corvanta");
    assert.ok(page.scripts.some((src) => /^corvanta:\/\/localhost\/assets\/index-.*\.js$/.test(src)), page.scripts);
    assert.ok(page.styles.some((href) => /^corvanta:\/\/localhost\/assets\/index-.*\.css$/.test(href)), page.styles);

    const fetched = await app.session.executeAsyncScript(
      `const done = arguments[0];
       Promise.all(["/corvanta.svg", "/no-such-file.js", "/../etc/passwd"].map((path) =>
         fetch(path).then((r) => [r.status, r.headers.get("content-type")])))
       .then(done, (e) => done(String(e)));`,
      [],
    );
    assert.deepEqual(fetched, [
      [200, "image/svg+xml"],
      [404, "text/plain"],
      [404, "text/plain"],
    ]);

    // The content-security policy admits no inline script.
    const inline = await app.session.executeAsyncScript(
      `const done = arguments[0];
       const script = document.createElement("script");
       script.textContent = "window.__inlineRan = true";
       document.head.append(script);
       setTimeout(() => done(window.__inlineRan === true), 50);`,
      [],
    );
    assert.equal(inline, false);
  } finally {
    await app.close();
  }
});

test("commands answer JSON results and error texts", async () => {
  const app = await startApp();
  try {
    const created = await app.command("create_project", { payload: { name: "Alpha", description: "first" } });
    assert.ok(created.ok, JSON.stringify(created));
    const project = JSON.parse(created.ok);
    assert.equal(project.name, "Alpha");

    const listed = await app.command("list_projects");
    const projects = JSON.parse(listed.ok);
    assert.deepEqual(
      projects.map((p) => [p.id, p.name]),
      [[project.id, "Alpha"]],
    );

    assert.deepEqual(await app.command("create_project", { payload: { name: "   " } }), {
      rejected: "Project name is required",
    });
    const unknown = await app.command("no_such_command");
    assert.ok(unknown.rejected && unknown.rejected.includes("no_such_command"), JSON.stringify(unknown));
  } finally {
    await app.close();
  }
});

test("quit_app answers null and the process ends with exit code 0", async () => {
  const app = await startApp();
  try {
    assert.deepEqual(await app.command("quit_app"), { ok: "null" });
    assert.equal(await app.waitForExit(), 0);
  } finally {
    await app.close();
  }
});
