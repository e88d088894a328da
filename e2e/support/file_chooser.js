// The native file chooser driven with real keys: waits for its window by title, types a
// path into its location field and accepts, or cancels it with Escape. It never answers a
// chooser through the page.

import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { sleep, waitFor } from "./app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

/** The ids of the visible windows titled `title` exactly. */
export async function visibleWindows(title) {
  const { stdout } = await xdotool("search", "--onlyvisible", "--name", `^${title}$`).catch(() => ({ stdout: "" }));
  return stdout.trim().split("\n").filter(Boolean);
}

/** The chooser's window once it shows, activated, with its first selection settled. */
export async function waitForChooser(title) {
  const id = await waitFor(async () => (await visibleWindows(title)).pop(), `no "${title}" chooser`);
  await xdotool("windowactivate", "--sync", id);
  await sleep(500);
  return id;
}

export async function waitForChooserClosed(title) {
  await waitFor(async () => (await visibleWindows(title)).length === 0, `the "${title}" chooser stayed open`);
}

/** Types the path into the location field (Ctrl+L opens it in every mode) and accepts. */
export async function choosePath(title, path) {
  await waitForChooser(title);
  // A chooser that opens on its recent files takes no typed folder: start from the home folder.
  await xdotool("key", "--clearmodifiers", "alt+Home");
  await sleep(300);
  await xdotool("key", "--clearmodifiers", "ctrl+l");
  await sleep(300);
  await xdotool("key", "--clearmodifiers", "ctrl+a");
  await xdotool("type", "--delay", 20, path);
  // The field completes names as they are typed, offering the rest selected: let it
  // finish, drop what it offered, then accept.
  await sleep(600);
  await xdotool("key", "Delete");
  await xdotool("key", "Return");
  await waitForChooserClosed(title);
}

/** Accepts what the chooser offers as it opened (the save dialog's suggested path). */
export async function acceptChooser(title) {
  await waitForChooser(title);
  await xdotool("key", "Return");
  await waitForChooserClosed(title);
}

/**
 * Presses `keys` in the "Save" chooser as soon as it shows (Return accepts its suggested
 * path), and does not wait for it to close: a timed export goes on at once.
 */
export async function answerSave(keys = ["Return"]) {
  const { stdout } = await xdotool("search", "--sync", "--onlyvisible", "--name", "^Save$");
  const id = stdout.trim().split("\n").pop();
  await xdotool("windowactivate", "--sync", id);
  await sleep(300); // the chooser settles its initial selection
  for (const key of keys) await xdotool("key", key);
}

export async function cancelChooser(title) {
  await waitForChooser(title);
  await xdotool("key", "Escape");
  await waitForChooserClosed(title);
}

/** Closes the native message dialog an alert raised (titled like the main window). */
export async function dismissMessage(main) {
  const others = async () => (await visibleWindows("Corvanta")).filter((id) => id !== main);
  const id = await waitFor(async () => (await others()).pop(), "no message dialog");
  await xdotool("windowactivate", "--sync", id);
  await xdotool("key", "Return");
  await waitFor(async () => (await others()).length === 0, "the message dialog stayed open");
}
