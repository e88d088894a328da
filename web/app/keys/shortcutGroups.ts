// The table of shortcuts that the shortcuts dialog shows, and how a key name and a whole
// shortcut read on this platform; the menus' and the toolbar's hints are written from it
// too. It is documentation only: it never binds a key (the hook, the canvas and the native
// menu do that).

export interface ShortcutItem {
  description: string;
  /** Key names; "Mod" and "Shift" stand for the platform's own names. */
  keys: readonly string[];
}

export interface ShortcutGroup {
  title: string;
  items: readonly ShortcutItem[];
}

export const shortcutGroups: readonly ShortcutGroup[] = [
  {
    title: "General",
    items: [
      { description: "New Project", keys: ["Mod", "N"] },
      { description: "Search", keys: ["Mod", "F"] },
      { description: "Search Help", keys: ["Mod", "Shift", "/"] },
      { description: "Keyboard Shortcuts", keys: ["?"] },
      { description: "Toggle Sidebar", keys: ["Mod", "Shift", "S"] },
      { description: "Toggle Inspector", keys: ["Mod", "I"] },
    ],
  },
  {
    title: "Canvas",
    items: [
      { description: "Select All", keys: ["Mod", "A"] },
      { description: "Deselect All", keys: ["Esc"] },
      { description: "Delete Selected", keys: ["Backspace"] },
      { description: "Pan Canvas", keys: ["Space", "Drag"] },
      { description: "Zoom In", keys: ["Mod", "+"] },
      { description: "Zoom Out", keys: ["Mod", "-"] },
      { description: "Zoom to Fit", keys: ["Mod", "0"] },
      { description: "Snap to Grid", keys: ["Mod", "Alt", "G"] },
      { description: "Alignment Guides", keys: ["Mod", "Shift", "G"] },
      { description: "Toggle Critical Path", keys: ["Mod", "Alt", "C"] },
      { description: "Toggle Privilege Shield", keys: ["Mod", "Alt", "P"] },
    ],
  },
  {
    title: "Edit",
    items: [
      { description: "Undo", keys: ["Mod", "Z"] },
      { description: "Redo", keys: ["Mod", "Shift", "Z"] },
    ],
  },
  {
    title: "Export / Import",
    items: [
      { description: "Export PDF", keys: ["Mod", "Shift", "P"] },
      // The page gives this key to the privilege shield; the native menu's accelerator is the export's.
      { description: "Export PDF Report", keys: ["Mod", "Alt", "P"] },
      { description: "Export PNG", keys: ["Mod", "Shift", "N"] },
      { description: "Export SVG", keys: ["Mod", "Shift", "V"] },
      { description: "Export Project", keys: ["Mod", "Shift", "E"] },
      { description: "Import Project", keys: ["Mod", "Shift", "I"] },
    ],
  },
];

/** A key name as its cap reads: Mac glyphs for Mod and Shift on a Mac, words elsewhere. */
export function keyCapLabel(name: string, isMac: boolean): string {
  if (name === "Mod") return isMac ? "⌘" : "Ctrl";
  if (name === "Shift") return isMac ? "⇧" : "Shift";
  return name;
}

/** The keys of the table's row with this description; a description not in the table is a mistake. */
export function shortcutKeys(description: string): readonly string[] {
  for (const group of shortcutGroups) {
    const item = group.items.find((candidate) => candidate.description === description);
    if (item) return item.keys;
  }
  throw new Error(`no shortcut is described as "${description}"`);
}

const MAC_GLYPHS: Readonly<Record<string, string>> = { Mod: "⌘", Shift: "⇧", Alt: "⌥" };

/**
 * A whole shortcut as a hint reads it: the Mac's glyphs written together (⌘⌥P) on a Mac,
 * the key caps joined by "+" (Ctrl+Alt+P) elsewhere.
 */
export function shortcutText(keys: readonly string[], isMac: boolean): string {
  if (isMac) return keys.map((name) => MAC_GLYPHS[name] ?? name).join("");
  return keys.map((name) => keyCapLabel(name, false)).join("+");
}
