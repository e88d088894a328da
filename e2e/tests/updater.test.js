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
const { startApp } = await import("../support/app.js");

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
