import { describe, expect, it } from "vitest";
import { hintText } from "./hints";
import { TOP_BAR_MENUS } from "./menuEntries";

describe("menu hints", () => {
  it.each([
    ["Export PDF", "⌘⇧P", "Ctrl+Shift+P"],
    ["Export PDF Report", "⌘⌥P", "Ctrl+Alt+P"],
    ["Toggle Privilege Shield", "⌘⌥P", "Ctrl+Alt+P"],
    ["Search Help", "⌘⇧/", "Ctrl+Shift+/"],
    ["Zoom In", "⌘+", "Ctrl++"],
    ["Deselect All", "Esc", "Esc"],
    ["Keyboard Shortcuts", "?", "?"],
  ])("%s reads %s on a Mac and %s elsewhere", (name, mac, other) => {
    expect(hintText(name, true)).toBe(mac);
    expect(hintText(name, false)).toBe(other);
  });

  it("come from rows of the shortcuts table, each item its own row", () => {
    const hints = TOP_BAR_MENUS.flatMap((menu) => menu.entries).flatMap((entry) => ("hint" in entry ? [entry.hint] : []));
    expect(hints).toHaveLength(23);
    expect(new Set(hints).size).toBe(hints.length);
    for (const hint of hints) expect(() => hintText(hint, false)).not.toThrow();
  });
});
