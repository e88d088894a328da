// The top bar driven with the real pointer and keys: its menus, the search field with its
// clear button, filter menu and counter. Elements are found in the page; every click and
// key goes through xdotool. It reads what the bar shows and never changes a store.

import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { MENU_BAR, pointerAt, sleep, waitFor } from "./app.js";

const run = promisify(execFile);
const xdotool = (...args) => run("xdotool", args.map(String));

/**
 * The window point at the middle of the element that `find` (a page function's source,
 * called with args) answers, once it is laid out.
 */
export async function windowPointOfElement(app, find, ...args) {
  const box = await waitFor(
    () =>
      app.script(
        `const element = (${find})(...arguments);
         if (!element) return null;
         const r = element.getBoundingClientRect();
         return r.width > 0 && r.height > 0 ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null;`,
        ...args,
      ),
    `no element for ${find} ${JSON.stringify(args)}`,
  );
  return { x: Math.round(box.x), y: Math.round(box.y) + MENU_BAR };
}

export async function clickElement(app, find, ...args) {
  await pointerAt(app, await windowPointOfElement(app, find, ...args), ["click", 1]);
}

export const BY_SELECTOR = "(selector) => document.querySelector(selector)";
const MENU_TITLE = `(title) => [...document.querySelectorAll("[data-testid=top-bar] nav button")]
  .find((button) => button.textContent === title)`;
// An item's text is its label followed by its hint, if it has one.
const MENU_ITEM = `(text) => [...document.querySelectorAll("[role=menu] [role^=menuitem]")]
  .find((item) => item.textContent === text)`;

const menuOpen = (app) => app.script("return document.querySelectorAll('[role=menu]').length");

/** The entries of the open menu: text, role, and whether each is disabled or ticked. */
export const openMenuEntries = (app) =>
  app.script(`return [...document.querySelectorAll("[role=menu] [role^=menuitem]")].map((item) => ({
    text: item.textContent, role: item.getAttribute("role"),
    disabled: item.hasAttribute("data-disabled"), checked: item.getAttribute("aria-checked") }));`);

async function openedBy(app, find, ...args) {
  await clickElement(app, find, ...args);
  await waitFor(async () => (await menuOpen(app)) === 1, `the menu of ${args.join(" ")} did not open`);
  // The panel is placed on the frame after it mounts.
  await sleep(300);
}

/** Opens a top-bar menu by clicking its title. */
export const openMenu = (app, title) => openedBy(app, MENU_TITLE, title);

/** Opens the search's filter menu by clicking the funnel. */
export const openFilterMenu = (app) => openedBy(app, BY_SELECTOR, '[title="Filter options"]');

/** Clicks an entry of the open menu, named by its label and hint. */
export async function clickMenuItem(app, text) {
  await clickElement(app, MENU_ITEM, text);
}

export async function waitForMenuClosed(app) {
  await waitFor(async () => (await menuOpen(app)) === 0, "the menu stayed open");
}

/** Closes an open menu with Escape, which also clears the search; a no-op when none is open. */
export async function closeMenu(app) {
  if ((await menuOpen(app)) === 0) return;
  await app.pressKeys("Escape");
  await waitForMenuClosed(app);
}

/** What the search part of the bar shows. */
export const searchShown = (app) =>
  app.script(`const field = document.getElementById("search-input");
    const status = document.querySelector("[data-testid=search-status]");
    const counter = document.querySelector("[data-testid=search-counter]");
    const funnel = document.querySelector('[title="Filter options"]');
    return { value: field.value, focused: document.activeElement === field,
      status: status ? status.textContent : null, counter: counter ? counter.textContent : null,
      clearButton: !!document.querySelector('[aria-label="Clear search"]'),
      filterActive: funnel.dataset.active === "true" };`);

/**
 * Empties the field with its "×" when it holds text, clicks into it and types the query
 * with real keys.
 */
export async function typeQuery(app, text) {
  if ((await searchShown(app)).value !== "") {
    await clickElement(app, BY_SELECTOR, '[aria-label="Clear search"]');
    await waitFor(async () => (await searchShown(app)).value === "", "the × did not empty the field");
  }
  await clickElement(app, BY_SELECTOR, "#search-input");
  await waitFor(async () => (await searchShown(app)).focused, "the click did not focus the field");
  await xdotool("type", "--delay", 40, text);
  await waitFor(async () => (await searchShown(app)).value === text, `the field does not read ${text}`);
}
