// The preferences dialog driven with the real pointer: opening it from the status bar,
// choosing a tab and finding what it shows. Page reads only; every press goes through xdotool.

import { MENU_BAR, pointerAt, waitFor, windowPointOf } from "./app.js";

/** The window point inside the element the expression finds (fx, fy: fractions of its box). */
export async function windowPointIn(app, find, what, fx = 0.5, fy = 0.5) {
  const box = await waitFor(
    () =>
      app.script(
        `const e = (${find})();
         if (!e) return null;
         const r = e.getBoundingClientRect();
         return r.width > 0 && { x: r.left + r.width * arguments[0], y: r.top + r.height * arguments[1] };`,
        fx,
        fy,
      ),
    `no ${what}`,
  );
  return { x: Math.round(box.x), y: Math.round(box.y) + MENU_BAR };
}

/** An expression finding the first element of the selector whose text is exactly this. */
export const byText = (selector, text) =>
  `() => [...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => e.textContent.trim() === ${JSON.stringify(text)})`;

export async function click(app, point) {
  await pointerAt(app, point, ["click", 1]);
}

export const dialogOpen = (app) => app.script("return !!document.querySelector('[data-testid=preferences-dialog]')");

export async function openPreferences(app) {
  await click(app, await windowPointOf(app, "status-preferences"));
  await waitFor(() => dialogOpen(app), "the preferences dialog did not open");
}

export async function openTab(app, name) {
  await click(app, await windowPointIn(app, byText("[role=tab]", name), `the ${name} tab`));
  await waitFor(
    () => app.script(`return document.querySelector("[role=tab][aria-selected=true]")?.textContent === arguments[0]`, name),
    `the ${name} tab was not selected`,
  );
}

export const panelText = (app) => app.script("return document.querySelector('[role=tabpanel]')?.textContent ?? null");
