// Showing a theme on the root element and the platform's interface font. It decides
// nothing about which theme is chosen; it never stores a preference.

import { currentPlatform, type Platform } from "../platform";
import { canvasMeasure, foundFamilies } from "./fontFamilies";
import type { EffectiveTheme } from "./keys";

const DARK_SCHEME_QUERY = "(prefers-color-scheme: dark)";

function colorSchemeQuery(): MediaQueryList | null {
  if (typeof window === "undefined" || typeof window.matchMedia !== "function") return null;
  return window.matchMedia(DARK_SCHEME_QUERY);
}

export function systemPrefersDark(): boolean {
  return colorSchemeQuery()?.matches ?? false;
}

/** "system" follows the operating system; "dark" is dark; anything else is light. */
export function resolveTheme(theme: string, systemDark: boolean = systemPrefersDark()): EffectiveTheme {
  if (theme === "system") return systemDark ? "dark" : "light";
  return theme === "dark" ? "dark" : "light";
}

/** Puts the palette on the page: only the dark palette needs a class. */
export function showTheme(resolved: EffectiveTheme): void {
  const root = document.documentElement;
  root.classList.remove("light", "dark");
  if (resolved === "dark") root.classList.add("dark");
}

/** Calls back with the new scheme on every operating-system colour-scheme change. */
export function watchSystemScheme(onChange: (dark: boolean) => void): void {
  const query = colorSchemeQuery();
  if (!query) return;
  const handler = (event: MediaQueryListEvent) => onChange(event.matches);
  if (typeof query.addEventListener === "function") query.addEventListener("change", handler);
  else query.addListener(handler);
}

const FONT_LISTS: Record<Platform, string> = {
  mac: '"SF Pro Text", "SF Pro Display", -apple-system, BlinkMacSystemFont, "Inter", "Segoe UI", sans-serif',
  windows: '"Segoe UI Variable", "Segoe UI", "Inter", -apple-system, BlinkMacSystemFont, sans-serif',
  other: '"Inter", -apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif',
};

export function fontListFor(platform: Platform): string {
  return FONT_LISTS[platform];
}

// The lists as this web view can show them, measured once per page.
const shownLists = new Map<string, string>();

/** The platform's list without the families this web view cannot find (see fontFamilies). */
function shownFontList(list: string): string {
  let shown = shownLists.get(list);
  if (shown === undefined) {
    const measure = canvasMeasure();
    shown = measure ? foundFamilies(list, measure) : list;
    shownLists.set(list, shown);
  }
  return shown;
}

/** Sets --font-sans on the root element for the platform the page runs on. */
export function applyPlatformFont(): void {
  document.documentElement.style.setProperty("--font-sans", shownFontList(fontListFor(currentPlatform())));
}
