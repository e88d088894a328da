// The updater's test build against a loopback release server: the page's check finds a
// newer signed release, download_and_install reports progress and puts it in place of the
// program, and the relaunch runs the installed file with the program's arguments.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { copyFileSync, chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const variant = process.env.CORVANTA_UPDATER_APP;
const fixtures = process.env.CORVANTA_UPDATER_FIXTURES;
const port = process.env.CORVANTA_UPDATER_PORT;
const serverScript = resolve(dirname(fileURLToPath(import.meta.url)), "../../tests/lib/updater/release_server.mjs");
const manifestPath = "/storage/v1/object/public/corvanta_release/latest.json";

// Each test installs over a fresh copy of the test build at the same path, the program
// that the app support starts.
const work = mkdtempSync(join(tmpdir(), "corvanta-update-"));
const program = join(work, "bin/corvanta");
mkdirSync(dirname(program));
process.env.CORVANTA_APP = program;
const { startApp, sleep, waitFor } = await import("../support/app.js");
const { byText, click, openPreferences, openTab, windowPointIn } = await import("../support/preferences.js");

function freshProgram() {
  rmSync(program, { force: true });
  copyFileSync(variant, program);
  chmodSync(program, 0o755);
  const served = mkdtempSync(join(work, "served-"));
  return served;
}

/**
 * The app on a data home whose auto-check is off, so the page's own check at launch stays
 * out of these tests; started before the release server, the first launch finds none.
 */
async function startWithoutAutoCheck() {
  const first = await startApp();
  const answer = await first.command("set_app_preference", { key: "auto_update_on_launch", value: "false" });
  assert.ok("ok" in answer, answer.rejected);
  await first.close({ keepRoot: true });
  return startApp({ root: first.root });
}

async function startReleaseServer(folder) {
  const server = spawn("node", [serverScript, join(fixtures, "server.pem"), join(fixtures, "server.key"), folder, port], {
    stdio: ["pipe", "pipe", "inherit"],
  });
  await new Promise((done, fail) => {
    server.stdout.once("data", done);
    server.once("exit", (code) => fail(new Error(`the release server ended with ${code}`)));
  });
  return server;
}

function publish(folder, name, contents) {
  const file = join(folder, name);
  writeFileSync(file, contents);
  execFileSync("minisign", ["-S", "-s", join(fixtures, "release.key"), "-m", file, "-x", `${file}.minisig`]);
  return readFileSync(`${file}.minisig`).toString("base64");
}

/** The release signed by a key of its own, not the one the build trusts. */
function signedByOtherKey(folder, contents) {
  const keys = mkdtempSync(join(work, "other-key-"));
  execFileSync("minisign", ["-G", "-W", "-p", join(keys, "other.pub"), "-s", join(keys, "other.key")]);
  const file = join(keys, "corvanta-0.2.0");
  writeFileSync(file, contents);
  execFileSync("minisign", ["-S", "-s", join(keys, "other.key"), "-m", file, "-x", `${file}.minisig`]);
  writeFileSync(join(folder, "corvanta-0.2.0"), contents);
  return readFileSync(`${file}.minisig`).toString("base64");
}

/** A signature whose trusted comment was changed after signing. */
function withTrustedComment(signature, comment) {
  const lines = Buffer.from(signature, "base64").toString("utf8").split("\n");
  lines[2] = `trusted comment: ${comment}`;
  return Buffer.from(lines.join("\n")).toString("base64");
}

test("a newer signed release is found, downloaded with progress, installed and relaunched", async () => {
  assert.ok(variant && fixtures && port, "scripts/e2e.sh builds the updater's test build and names it");
  const served = freshProgram();
  const marker = join(served, "relaunched-with.txt");
  const release = `#!/bin/sh\nprintf '%s\\n' "$@" > '${marker}'\n${"#".repeat(400 * 1024)}\n`;
  const signature = publish(served, "corvanta-0.2.0", release);
  const manifest = {
    version: "0.2.0",
    notes: "Faster maps",
    pub_date: "2026-12-01T00:00:00Z",
    platforms: { "linux-x86_64": { url: `https://127.0.0.1:${port}/corvanta-0.2.0`, signature } },
  };
  writeFileSync(
    join(served, "routes.json"),
    JSON.stringify({ [manifestPath]: { body: JSON.stringify(manifest) }, "/corvanta-0.2.0": { file: "corvanta-0.2.0" } }),
  );
  const app = await startWithoutAutoCheck();
  const server = await startReleaseServer(served);
  try {
    assert.deepEqual(await app.plugin("updater", "install"), {
      rejected: "there is no verified update to install; download it first",
    });
    const checked = await app.plugin("updater", "check");
    assert.deepEqual(JSON.parse(checked.ok), {
      available: true,
      version: "0.2.0",
      currentVersion: "0.1.0",
      notes: "Faster maps",
      pubDate: "2026-12-01T00:00:00Z",
    });

    await app.recordEvents(["app://update-download"]);
    assert.deepEqual(await app.plugin("updater", "download_and_install"), { ok: "null" });
    assert.equal(readFileSync(program, "utf8"), release);
    assert.equal(statSync(program).mode & 0o777, 0o755);
    const events = (await app.recorded()).map((e) => e.payload);
    assert.equal(events[0].event, "Started");
    assert.equal(events[0].contentLength, Buffer.byteLength(release));
    assert.equal(events.at(-1).event, "Finished");
    assert.ok(events.filter((e) => e.event === "Progress").length >= 2, JSON.stringify(events));
    const percents = events.map((e) => e.percent);
    assert.ok(percents.every((p, i) => typeof p === "number" && (i === 0 || p >= percents[i - 1])), String(percents));
    assert.equal(percents.at(-1), 100);

    // The relaunch answers first, then runs the installed file with the same arguments.
    assert.deepEqual(await app.plugin("process", "restart"), { ok: "null" });
    assert.equal(await app.waitForExit(), 0);
    assert.ok(existsSync(marker), "the installed release did not run");
    assert.ok(readFileSync(marker, "utf8").split("\n").includes("--corvanta-automation"));
  } finally {
    await app.close();
    server.kill("SIGTERM");
    rmSync(served, { recursive: true, force: true });
  }
});

test.after(() => rmSync(work, { recursive: true, force: true }));

test("a release whose file does not match its signature is not installed", async () => {
  assert.ok(variant && fixtures && port, "scripts/e2e.sh builds the updater's test build and names it");
  const served = freshProgram();
  const signature = publish(served, "corvanta-0.2.0", "#!/bin/sh\necho signed\n");
  writeFileSync(join(served, "corvanta-0.2.0"), "#!/bin/sh\necho swapped\n");
  const manifest = { version: "0.2.0", url: `https://127.0.0.1:${port}/corvanta-0.2.0`, signature };
  writeFileSync(
    join(served, "routes.json"),
    JSON.stringify({ [manifestPath]: { body: JSON.stringify(manifest) }, "/corvanta-0.2.0": { file: "corvanta-0.2.0" } }),
  );
  const app = await startWithoutAutoCheck();
  const server = await startReleaseServer(served);
  try {
    assert.ok(JSON.parse((await app.plugin("updater", "check")).ok).available);
    assert.deepEqual(await app.plugin("updater", "download_and_install"), {
      rejected: "the release file does not match its signature",
    });
    assert.deepEqual(readFileSync(program), readFileSync(variant));
  } finally {
    await app.close();
    server.kill("SIGTERM");
    rmSync(served, { recursive: true, force: true });
  }
});

// ----- the same updates through the preferences dialog, with the real pointer -----

/** The requests the release server has seen, by path. */
const requests = (folder) =>
  existsSync(join(folder, "requests.log")) ? readFileSync(join(folder, "requests.log"), "utf8").split("\n").filter(Boolean) : [];

function serve(folder, manifestRoute, release) {
  const routes = { [manifestPath]: manifestRoute };
  if (release) routes["/corvanta-0.2.0"] = { file: "corvanta-0.2.0" };
  writeFileSync(join(folder, "routes.json"), JSON.stringify(routes));
}

const manifestOf = (version, signature) => ({
  body: JSON.stringify({ version, url: `https://127.0.0.1:${port}/corvanta-0.2.0`, signature }),
});

/** The app with auto-check off, the preferences dialog open on its Updates tab. */
async function updatesTab() {
  const app = await startWithoutAutoCheck();
  await openPreferences(app);
  await openTab(app, "Updates");
  return app;
}

const updateStatus = (app) => app.script("return document.querySelector('[data-testid=update-status]')?.textContent ?? null");

async function checkByHand(app) {
  await click(app, await windowPointIn(app, "() => document.querySelector('[data-testid=check-for-updates]')", "the update button"));
}

test("by hand from the dialog: no update, an older release and every refused release leave the program as it was", async () => {
  assert.ok(variant && fixtures && port, "scripts/e2e.sh builds the updater's test build and names it");
  const served = freshProgram();
  const app = await updatesTab();
  const server = await startReleaseServer(served);
  try {
    const signed = publish(served, "corvanta-0.2.0", "#!/bin/sh\necho signed\n");
    const cases = [
      ["a 204 answer", { status: 204 }, false, "You’re up to date."],
      ["an older release", manifestOf("0.0.9", signed), true, "You’re up to date."],
      ["a malformed manifest", { body: "{\"version\": " }, false, /^Update failed: \S/],
      ["a signature by another key", manifestOf("0.2.0", signedByOtherKey(served, "#!/bin/sh\necho signed\n")), true, /^Update failed: \S/],
      ["a changed trusted comment", manifestOf("0.2.0", withTrustedComment(signed, "timestamp:1 file:other")), true, /^Update failed: \S/],
      ["a manifest sent on over plain HTTP", { status: 302, location: `http://127.0.0.1:${port}${manifestPath}` }, true, /^Update failed: \S/],
      ["a release file over plain HTTP", { body: JSON.stringify({ version: "0.2.0", url: `http://127.0.0.1:${port}/corvanta-0.2.0`, signature: signed }) }, true, /^Update failed: \S/],
    ];
    for (const [what, route, release, expected] of cases) {
      serve(served, route, release);
      await checkByHand(app);
      const shown = await waitFor(async () => {
        const text = await updateStatus(app);
        const done = await app.script("return !document.querySelector('[data-testid=check-for-updates]').disabled");
        return done && text && (typeof expected === "string" ? text === expected : expected.test(text)) && text;
      }, `${what}: no final status`);
      assert.ok(shown, what);
    }

    // The file no longer matches what was signed.
    writeFileSync(join(served, "corvanta-0.2.0"), "#!/bin/sh\necho swapped\n");
    serve(served, manifestOf("0.2.0", signed), true);
    await checkByHand(app);
    await waitFor(
      async () => (await updateStatus(app)) === "Update failed: the release file does not match its signature",
      "the tampered release was not refused",
    );
    assert.deepEqual(readFileSync(program), readFileSync(variant));
    // Auto-check off: the server heard only the checks made by hand, one a case.
    assert.equal(requests(served).filter((path) => path === manifestPath).length, 8);
  } finally {
    await app.close();
    server.kill("SIGTERM");
    rmSync(served, { recursive: true, force: true });
  }
});

test("by hand from the dialog: a newer signed release shows its progress, is installed and relaunched", async () => {
  assert.ok(variant && fixtures && port, "scripts/e2e.sh builds the updater's test build and names it");
  const served = freshProgram();
  const marker = join(served, "relaunched-with.txt");
  const release = `#!/bin/sh\nprintf '%s\\n' "$@" > '${marker}'\n${"#".repeat(2 * 1024 * 1024)}\n`;
  serve(served, manifestOf("0.2.0", publish(served, "corvanta-0.2.0", release)), true);
  const app = await updatesTab();
  const server = await startReleaseServer(served);
  try {
    // Every status shown is recorded, and the relaunch is held until the test has read them.
    await app.script(`window.__statuses = [];
      new MutationObserver(() => {
        const text = document.querySelector("[data-testid=update-status]")?.textContent;
        if (text && window.__statuses.at(-1) !== text) window.__statuses.push(text);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
      const handler = window.webkit.messageHandlers.corvanta;
      window.__heldHandler = handler;
      const post = handler.postMessage.bind(handler);
      handler.postMessage = (text) => {
        const m = JSON.parse(text);
        if (m.kind !== "plugin" || m.plugin !== "process" || m.operation !== "restart") return post(text);
        window.__restartAsked = true;
        return new Promise((done) => (window.__releaseRestart = () => done(post(text))));
      };`);
    await checkByHand(app);
    await waitFor(() => app.script("return window.__restartAsked === true"), "no relaunch was asked for", { tries: 300 });
    const statuses = await app.script("return window.__statuses");
    assert.equal(statuses.at(-1), "Update installed. Restarting…");
    assert.ok(statuses.slice(0, -1).length > 0 && statuses.slice(0, -1).every((text) => /^Downloading… \d+%$/.test(text)), JSON.stringify(statuses));
    assert.equal(readFileSync(program, "utf8"), release);
    assert.equal(existsSync(marker), false);

    await app.script("window.__releaseRestart()");
    assert.equal(await app.waitForExit(), 0);
    await waitFor(() => existsSync(marker), "the installed release did not run");
    assert.ok(readFileSync(marker, "utf8").split("\n").includes("--corvanta-automation"));
  } finally {
    await app.close();
    server.kill("SIGTERM");
    rmSync(served, { recursive: true, force: true });
  }
});

test("at launch: auto-check off asks the server nothing; on, it checks once and shows nothing", async () => {
  assert.ok(variant && fixtures && port, "scripts/e2e.sh builds the updater's test build and names it");
  const served = freshProgram();
  serve(served, { status: 204 }, false);
  // The first launch, with the default (on), runs before the server listens.
  let app = await startApp();
  await app.command("set_app_preference", { key: "auto_update_on_launch", value: "false" });
  await app.close({ keepRoot: true });
  const server = await startReleaseServer(served);
  try {
    app = await startApp({ root: app.root });
    await sleep(3000);
    assert.deepEqual(requests(served), []);
    await app.command("set_app_preference", { key: "auto_update_on_launch", value: "true" });
    await app.close({ keepRoot: true });

    app = await startApp({ root: app.root });
    await waitFor(() => requests(served).length > 0, "no check at launch");
    // A later load of the preferences (as on a project switch) checks no second time.
    await app.session.executeAsyncScript(
      "const done = arguments[arguments.length - 1]; window.__corvantaTest.usePreferencesStore.getState().loadPreferences().then(() => done(null));",
      [],
    );
    await sleep(2000);
    assert.deepEqual(requests(served), [manifestPath]);
    assert.equal(await app.script("return document.querySelectorAll('[role=dialog]').length"), 0);
  } finally {
    await app.close();
    server.kill("SIGTERM");
    rmSync(served, { recursive: true, force: true });
  }
});
