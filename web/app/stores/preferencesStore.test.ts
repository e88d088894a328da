import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// The colour-scheme query is watched when the store module loads, so the fake comes first.
const scheme = vi.hoisted(() => {
  const listeners = new Set<(event: { matches: boolean }) => void>();
  const state = { dark: false };
  window.matchMedia = ((query: string) => ({
    media: query,
    get matches() {
      return state.dark;
    },
    addEventListener: (_: string, listener: (event: { matches: boolean }) => void) => listeners.add(listener),
    removeEventListener: () => undefined,
  })) as unknown as typeof window.matchMedia;
  return {
    set(dark: boolean) {
      state.dark = dark;
      for (const listener of listeners) listener({ matches: dark });
    },
  };
});

import { DEFAULT_PREFERENCES } from "../preferences/keys";
import { applyPlatformFont } from "../preferences/theme";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage } from "../testing/freshPage";
import { usePreferencesStore } from "./preferencesStore";

const root = document.documentElement;
let fake: FakeCommands;

beforeEach(() => {
  fake = freshPage();
  scheme.set(false);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => vi.restoreAllMocks());

const prefs = () => usePreferencesStore.getState();

describe("loading preferences", () => {
  it("gives the defaults on a fresh database and ends the loading state", async () => {
    expect(prefs().isLoading).toBe(true);
    await prefs().loadPreferences();
    const { isLoading, effectiveTheme, ...values } = prefs();
    expect(isLoading).toBe(false);
    expect(effectiveTheme).toBe("light");
    expect(values).toMatchObject(DEFAULT_PREFERENCES);
    expect(fake.callsOf("get_app_preference")).toHaveLength(10);
  });

  it("reads the stored texts by the value rules and shows a stored dark theme on the root element", async () => {
    fake.preferences.set("theme", "dark");
    fake.preferences.set("grid_default", "TRUE");
    fake.preferences.set("snap_default", "true");
    fake.preferences.set("arrow_thickness", "");
    fake.preferences.set("arrow_label_font", "13");
    fake.preferences.set("privilege_terms", "Attorney, attorney ,memo");
    await prefs().loadPreferences();
    expect(prefs()).toMatchObject({
      theme: "dark",
      effectiveTheme: "dark",
      gridDefault: false,
      snapDefault: true,
      arrowThickness: 1,
      arrowLabelFontSize: 12,
      privilegeTerms: ["Attorney", "memo"],
    });
    expect(root.classList.contains("dark")).toBe(true);
  });

  it("keeps the values it had and applies no theme when one read fails", async () => {
    fake.preferences.set("theme", "dark");
    fake.fail("get_app_preference", "Failed to read preference: disk I/O error", { when: (a) => a.key === "snap_default" });
    await prefs().loadPreferences();
    expect(prefs().isLoading).toBe(false);
    expect(prefs().theme).toBe("light");
    expect(root.classList.contains("dark")).toBe(false);
    expect(console.error).toHaveBeenCalledWith("Failed to load preferences", expect.anything());
  });
});

describe("changing preferences", () => {
  it("stores each setter's value so that the next load (a restart) reads it back", async () => {
    await prefs().setGridDefault(false);
    await prefs().setArrowThickness(9);
    await prefs().setArrowLabelFontSize(15);
    await prefs().setPrivilegeTerms(["Memo", "memo", "draft"]);
    await prefs().setTheme("dark");
    expect(Object.fromEntries(fake.preferences)).toEqual({
      grid_default: "false",
      arrow_thickness: "5",
      arrow_label_font: "14",
      privilege_terms: "Memo,draft",
      theme: "dark",
    });

    // A new page over the same stored rows.
    const stored = new Map(fake.preferences);
    const restarted = freshPage();
    stored.forEach((value, key) => restarted.preferences.set(key, value));
    expect(prefs().theme).toBe("light");
    await prefs().loadPreferences();
    expect(prefs()).toMatchObject({
      gridDefault: false,
      arrowThickness: 5,
      arrowLabelFontSize: 14,
      privilegeTerms: ["Memo", "draft"],
      theme: "dark",
    });
    expect(root.classList.contains("dark")).toBe(true);
  });

  it("keeps a setter's value in the store and rejects when its write fails", async () => {
    fake.fail("set_app_preference", "Failed to set preference: database is locked");
    await expect(prefs().setAutoUpdate(false)).rejects.toBe("Failed to set preference: database is locked");
    expect(prefs().autoUpdate).toBe(false);
    expect(fake.preferences.has("auto_update_on_launch")).toBe(false);
  });

  it("resets every field and stores all ten default texts, theme light included", async () => {
    await prefs().setTheme("dark");
    await prefs().setSnapDefault(true);
    await prefs().resetPreferences();
    expect(prefs()).toMatchObject({ ...DEFAULT_PREFERENCES, effectiveTheme: "light" });
    expect(root.classList.contains("dark")).toBe(false);
    expect(fake.preferences.size).toBe(10);
    expect(fake.preferences.get("theme")).toBe("light");
    expect(fake.preferences.get("snap_default")).toBe("false");
  });
});

describe("theme", () => {
  it("follows the operating system at once while the setting is system, and only then", async () => {
    await prefs().setTheme("system");
    expect(root.classList.contains("dark")).toBe(false);
    scheme.set(true);
    expect(root.classList.contains("dark")).toBe(true);
    expect(prefs().effectiveTheme).toBe("dark");

    await prefs().setTheme("light");
    scheme.set(false);
    scheme.set(true);
    expect(root.classList.contains("dark")).toBe(false);
    expect(prefs().effectiveTheme).toBe("light");
  });

  it("shows the light palette for any theme text other than dark", async () => {
    root.classList.add("light");
    await prefs().setTheme("sepia");
    expect(root.className).toBe("");
    expect(prefs().effectiveTheme).toBe("light");
  });

  it.each([
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", '"SF Pro Text"'],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36", '"Segoe UI Variable"'],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", '"Inter"'],
  ])("sets the interface font for %s", (userAgent, first) => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(userAgent);
    // jsdom has no text layout to measure the families with: the list is kept whole.
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
    applyPlatformFont();
    expect(root.style.getPropertyValue("--font-sans").startsWith(first)).toBe(true);
  });
});
