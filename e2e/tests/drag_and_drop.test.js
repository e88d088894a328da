import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { dragFromSource, sleep, startApp, waitFor, windowGeometry } from "../support/app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

test("dragging files from another program gives hover, drop and cancel events", async () => {
  const app = await startApp();
  const source = process.env.CORVANTA_DRAG_SOURCE;
  const files = [join(app.home, "a.txt"), join(app.home, ".DS_Store")];
  for (const file of files) writeFileSync(file, "x");
  const dragger = spawn(source, files, { env: app.env, stdio: "ignore" });
  try {
    await app.recordEvents(["app://file-drop", "app://file-drop-hover", "app://file-drop-cancelled"]);
    await app.script(`window.__moves = [];
      window.addEventListener("mousemove", (e) => window.__moves.push([e.clientX, e.clientY]));`);
    const { stdout } = await xdotool("search", "--sync", "--onlyvisible", "--name", "^corvanta-drag-source$");
    const sourceWindow = stdout.trim().split("\n").pop();
    await xdotool("windowmove", "--sync", sourceWindow, 40, 60);
    const from = await windowGeometry(sourceWindow).then((g) => ({ x: g.X + 60, y: g.Y + 60 }));
    const target = { x: from.x + 600, y: from.y + 300 };

    // The page's own pointer events give the content coordinates of the target point.
    await xdotool("mousemove", target.x + 1, target.y);
    await sleep(100);
    await xdotool("mousemove", target.x, target.y);
    const [clientX, clientY] = await waitFor(async () => {
      const moves = await app.script("return window.__moves");
      return moves.length >= 2 && moves.at(-1);
    }, "the page saw no pointer move");

    await dragFromSource(from, [{ x: target.x - 20, y: target.y }, { x: target.x - 10, y: target.y }, target]);
    const events = await waitFor(async () => {
      const seen = await app.recorded();
      return seen.some((e) => e.name === "app://file-drop") && seen;
    }, "no drop arrived");

    const names = events.map((e) => e.name);
    assert.equal(names.at(-1), "app://file-drop");
    assert.ok(!names.includes("app://file-drop-cancelled"), names.join());
    assert.deepEqual(events[0], {
      name: "app://file-drop-hover",
      payload: { paths: files, position: events[0].payload.position },
    });
    for (const hover of events.slice(1, -1)) assert.deepEqual(hover.payload.paths, []);
    assert.deepEqual(events.at(-1).payload, { paths: files, position: { x: clientX, y: clientY } });

    // In and out again without dropping: hovers, then one cancel with {}.
    await app.script("window.__recorded.length = 0");
    await dragFromSource(from, [target, { x: target.x + 10, y: target.y }, { x: from.x + 5, y: from.y + 5 }]);
    const cancelled = await waitFor(async () => {
      const seen = await app.recorded();
      return seen.some((e) => e.name === "app://file-drop-cancelled") && seen;
    }, "no cancel arrived");
    assert.deepEqual(cancelled.at(-1), { name: "app://file-drop-cancelled", payload: {} });
    assert.ok(cancelled.slice(0, -1).every((e) => e.name === "app://file-drop-hover"));
  } finally {
    dragger.kill("SIGTERM");
    await app.close();
  }
});
