// Real pointer and key input on the page's own controls, found by what the user reads:
// an element's text or label. Finding an element reads the page; acting on it always goes
// through xdotool. Nothing here changes the page's state by a script.

import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { MENU_BAR, pointerAt, sleep, waitFor, windowPointOfMap } from "./app.js";

const run = promisify(execFile);

/**
 * The window point at the middle of the first visible element matching the selector whose
 * trimmed text is `text` (any text when none is given), inside `within` when given.
 */
export async function pointOf(app, selector, { text = null, within = null } = {}) {
  const box = await waitFor(
    () =>
      app.script(
        `const [selector, text, within] = arguments;
         const scope = within ? document.querySelector(within) : document;
         if (!scope) return null;
         const found = [...scope.querySelectorAll(selector)].find((e) => {
           const r = e.getBoundingClientRect();
           return r.width > 0 && r.height > 0 && (text === null || e.textContent.trim() === text);
         });
         if (!found) return null;
         const r = found.getBoundingClientRect();
         return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`,
        selector,
        text,
        within,
      ),
    `no visible ${selector}${text === null ? "" : ` reading "${text}"`}`,
  );
  return { x: Math.round(box.x), y: Math.round(box.y) + MENU_BAR };
}

/** Clicks the element with the real pointer. */
export async function clickOn(app, selector, options = {}) {
  await pointerAt(app, await pointOf(app, selector, options), ["click", 1]);
}

/** Types text with real key presses into whatever has the focus. */
export async function typeText(app, text) {
  const id = await app.xwindow();
  await run("xdotool", ["windowactivate", "--sync", id]);
  await run("xdotool", ["type", "--delay", "30", text]);
}

/** The middle of a card's upper half (the name stands there). */
export const cardPoint = (app, node) => windowPointOfMap(app, node.posX + 100, node.posY + 25);

/** Clicks an empty part of the map, so that the keys go to the page and not to a field. */
export async function focusMap(app) {
  await pointerAt(app, await windowPointOfMap(app, -300, -300), ["click", 1]);
  await sleep(300);
}

/** Opens a card's menu with a secondary click and waits for it. */
export async function openNodeMenu(app, node) {
  await pointerAt(app, await cardPoint(app, node), ["click", 3]);
  await waitFor(() => app.script("return !!document.querySelector('[data-testid=node-menu]')"), "no node menu");
}

/** Counts, from now on, the bridge commands of each name that the page sends. */
export async function countCommands(app) {
  await app.script(`window.__sent = [];
    const handler = window.webkit.messageHandlers.corvanta;
    // Held on the window: a wrapper that nothing holds may be collected and made anew
    // without the counting postMessage.
    window.__countedHandler = handler;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (text) => { try { window.__sent.push(JSON.parse(text).name); } catch {} return post(text); };`);
  return async (name) => (await app.script("return window.__sent")).filter((sent) => sent === name).length;
}

/** Notes every alert the page raises from now on; each still shows its native dialog. */
export async function recordAlerts(app) {
  await app.script(`window.__alerts = [];
    const shown = window.alert.bind(window);
    window.alert = (message) => { window.__alerts.push(String(message)); return shown(message); };`);
  return () => app.script("return window.__alerts");
}

/** The width the element with this test id takes in the page. */
export const widthOf = (app, testId) =>
  app.script(
    `const e = document.querySelector('[data-testid="' + arguments[0] + '"]'); return e ? e.getBoundingClientRect().width : null;`,
    testId,
  );
