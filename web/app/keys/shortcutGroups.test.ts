import { describe, expect, it } from "vitest";
import { keyCapLabel, shortcutGroups, shortcutKeys, shortcutText } from "./shortcutGroups";
import { actionsForKey, type KeyPress, type ShortcutAction } from "./shortcutRules";

// What the page's hook does with each row's keys; rows absent here are the canvas's or the
// native menu's, and the hook must leave them alone.
const HOOK_ACTION_OF_ROW: Record<string, ShortcutAction> = {
  "New Project": "NEW_PROJECT",
  Search: "SEARCH",
  "Search Help": "SHOW_SEARCH_HELP",
  "Keyboard Shortcuts": "SHOW_SHORTCUTS",
  "Toggle Sidebar": "TOGGLE_SIDEBAR",
  "Toggle Inspector": "TOGGLE_INSPECTOR",
  "Select All": "SELECT_ALL",
  "Deselect All": "DESELECT",
  "Delete Selected": "DELETE",
  "Zoom In": "ZOOM_IN",
  "Zoom Out": "ZOOM_OUT",
  "Zoom to Fit": "ZOOM_FIT",
  "Alignment Guides": "TOGGLE_ALIGN",
  "Toggle Critical Path": "TOGGLE_CRITICAL",
  "Toggle Privilege Shield": "TOGGLE_PRIVILEGE",
  Undo: "UNDO",
  Redo: "REDO",
  // The page gives Mod+Alt+P to the shield; the menu's accelerator is the export's.
  "Export PDF Report": "TOGGLE_PRIVILEGE",
};

// A row's keys pressed on a US keyboard outside a Mac.
const US_KEYS: Record<string, { code: string; plain: string; shifted: string }> = {
  "/": { code: "Slash", plain: "/", shifted: "?" },
  "?": { code: "Slash", plain: "/", shifted: "?" },
  "+": { code: "Equal", plain: "=", shifted: "+" },
  "-": { code: "Minus", plain: "-", shifted: "_" },
  "0": { code: "Digit0", plain: "0", shifted: ")" },
  Esc: { code: "Escape", plain: "Escape", shifted: "Escape" },
  Backspace: { code: "Backspace", plain: "Backspace", shifted: "Backspace" },
  Space: { code: "Space", plain: " ", shifted: " " },
};

function pressOfRow(keys: readonly string[]): KeyPress {
  const named = keys.filter((name) => !["Mod", "Shift", "Alt", "Drag"].includes(name));
  const main = named[named.length - 1];
  const known = US_KEYS[main] ?? { code: `Key${main}`, plain: main.toLowerCase(), shifted: main };
  const shiftKey = keys.includes("Shift") || main === "?" || main === "+";
  return {
    key: shiftKey ? known.shifted : known.plain,
    code: known.code,
    ctrlKey: keys.includes("Mod"),
    metaKey: false,
    shiftKey,
    altKey: keys.includes("Alt"),
  };
}

describe("shortcut table", () => {
  const rows = shortcutGroups.flatMap((group) => group.items.map((item) => ({ group: group.title, ...item })));

  it("lists every row under its group, in the table's order", () => {
    expect(shortcutGroups.map((group) => group.title)).toEqual(["General", "Canvas", "Edit", "Export / Import"]);
    expect(rows.map((row) => `${row.description}: ${row.keys.join("+")}`)).toEqual([
      "New Project: Mod+N",
      "Search: Mod+F",
      "Search Help: Mod+Shift+/",
      "Keyboard Shortcuts: ?",
      "Toggle Sidebar: Mod+Shift+S",
      "Toggle Inspector: Mod+I",
      "Select All: Mod+A",
      "Deselect All: Esc",
      "Delete Selected: Backspace",
      "Pan Canvas: Space+Drag",
      "Zoom In: Mod++",
      "Zoom Out: Mod+-",
      "Zoom to Fit: Mod+0",
      "Snap to Grid: Mod+Alt+G",
      "Alignment Guides: Mod+Shift+G",
      "Toggle Critical Path: Mod+Alt+C",
      "Toggle Privilege Shield: Mod+Alt+P",
      "Undo: Mod+Z",
      "Redo: Mod+Shift+Z",
      "Export PDF: Mod+Shift+P",
      "Export PDF Report: Mod+Alt+P",
      "Export PNG: Mod+Shift+N",
      "Export SVG: Mod+Shift+V",
      "Export Project: Mod+Shift+E",
      "Import Project: Mod+Shift+I",
    ]);
  });

  it("says what the page's keys do: each row's keys fire its action, and the others fire none", () => {
    for (const row of rows) {
      const expected = HOOK_ACTION_OF_ROW[row.description];
      expect(actionsForKey(pressOfRow(row.keys), false), row.description).toEqual(expected ? [expected] : []);
    }
  });

  it("names Mod and Shift by the platform, and every other key as written", () => {
    expect(["Mod", "Shift", "Alt", "Z", "Esc"].map((name) => keyCapLabel(name, true))).toEqual(["⌘", "⇧", "Alt", "Z", "Esc"]);
    expect(["Mod", "Shift", "Alt", "Z", "Esc"].map((name) => keyCapLabel(name, false))).toEqual(["Ctrl", "Shift", "Alt", "Z", "Esc"]);
  });

  it("writes a whole shortcut with the Mac's glyphs together there, and joined by + elsewhere", () => {
    const cases: Array<[string, string, string]> = [
      ["Redo", "⌘⇧Z", "Ctrl+Shift+Z"],
      ["Export PDF Report", "⌘⌥P", "Ctrl+Alt+P"],
      ["Zoom Out", "⌘-", "Ctrl+-"],
      ["Deselect All", "Esc", "Esc"],
    ];
    for (const [description, mac, other] of cases) {
      expect(shortcutText(shortcutKeys(description), true)).toBe(mac);
      expect(shortcutText(shortcutKeys(description), false)).toBe(other);
    }
    expect(() => shortcutKeys("Make Coffee")).toThrow();
  });
});
