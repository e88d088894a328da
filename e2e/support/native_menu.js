// Chooses an item of the window's native menu bar with the real pointer. The menus are found
// on the screen, not asked of the toolkit: a title is the n-th word of the bar, an item the
// n-th line of text in the opened menu (separators carry no text). It only reads the screen
// and clicks; it never changes the menus.

import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { shootWindow, sleep, waitFor } from "./app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

// Menu text is drawn dark on a light background.
const isText = ([r, g, b]) => r + g + b < 300;

/** Runs of set flags, joined across gaps of at most `gap`: [[first, last], ...]. */
function runsOf(flags, gap) {
  const runs = [];
  let first = -1;
  let last = -gap - 2;
  flags.forEach((set, i) => {
    if (!set) return;
    if (i - last > gap) {
      if (first >= 0) runs.push([first, last]);
      first = i;
    }
    last = i;
  });
  if (first >= 0) runs.push([first, last]);
  return runs;
}

const middle = ([first, last]) => Math.round((first + last) / 2);

async function visibleWindows() {
  const { stdout } = await xdotool("search", "--onlyvisible", "--class", "corvanta");
  return stdout.trim().split("\n").filter(Boolean);
}

/** Where a window lies on the screen, as the X server has it (the frame not counted). */
async function screenOrigin(id) {
  const { stdout } = await run("xwininfo", ["-id", id]);
  return { x: Number(/Absolute upper-left X:\s+(-?\d+)/.exec(stdout)[1]), y: Number(/Absolute upper-left Y:\s+(-?\d+)/.exec(stdout)[1]) };
}

/**
 * Opens the menu under the bar's title number `menu` (0 is the application menu) and clicks
 * its item number `item`, both counted from 0 as the screen shows them.
 */
export async function chooseMenuItem(app, menu, item) {
  const main = await app.xwindow();
  await xdotool("windowactivate", "--sync", main);
  const shot = await shootWindow(main);
  const bar = shot.height - (await app.script("return window.innerHeight"));
  const columns = Array.from({ length: shot.width }, (_, x) =>
    Array.from({ length: bar }, (_, y) => isText(shot.pixel(x, y))).some(Boolean),
  );
  // Letters of a title touch or nearly so; titles lie well apart.
  const titles = runsOf(columns, 10);
  if (!titles[menu]) throw new Error(`the menu bar shows ${titles.length} titles, not ${menu + 1}`);

  const before = await visibleWindows();
  await xdotool("mousemove", "--window", main, middle(titles[menu]), Math.round(bar / 2));
  await xdotool("click", 1);
  const popup = await waitFor(async () => (await visibleWindows()).find((id) => !before.includes(id)), "the menu did not open");
  await sleep(300);  // the menu is mapped before it is drawn

  const open = await shootWindow(popup);
  const rows = Array.from({ length: open.height }, (_, y) =>
    Array.from({ length: open.width }, (_, x) => isText(open.pixel(x, y))).some(Boolean),
  );
  const items = runsOf(rows, 3);
  if (!items[item]) throw new Error(`the menu shows ${items.length} items, not ${item + 1}`);
  const origin = await screenOrigin(popup);
  await xdotool("mousemove", origin.x + Math.round(open.width / 2), origin.y + middle(items[item]));
  await sleep(200);
  await xdotool("click", 1);
  await waitFor(async () => !(await visibleWindows()).includes(popup), "the menu did not close");
}
