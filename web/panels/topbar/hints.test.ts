import { describe, expect, it } from "vitest";
import { hintText } from "./hints";

describe("menu hints", () => {
  it.each([
    [["Mod", "Shift", "P"], "⌘⇧P", "CtrlShiftP"],
    [["Mod", "⌥P"], "⌘⌥P", "Ctrl⌥P"],
    [["Mod", "Shift", "/"], "⌘⇧/", "CtrlShift/"],
    [["Mod", "+"], "⌘+", "Ctrl+"],
    [["Esc"], "Esc", "Esc"],
    [["?"], "?", "?"],
  ])("%j reads %s on a Mac and %s elsewhere", (parts, mac, other) => {
    expect(hintText(parts, true)).toBe(mac);
    expect(hintText(parts, false)).toBe(other);
  });
});
