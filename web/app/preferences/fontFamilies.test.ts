import { describe, expect, it } from "vitest";
import { foundFamilies, type MeasureFamilies } from "./fontFamilies";

// A web view with the given fonts: text measures in the first family of the list it has,
// each font with a width of its own; a generic family is always there.
function viewWith(fonts: Record<string, number>): MeasureFamilies {
  const generics: Record<string, number> = { monospace: 600, serif: 510, "sans-serif": 530 };
  return (families) => {
    for (const family of families.split(",").map((f) => f.trim().replace(/"/g, ""))) {
      const width = fonts[family] ?? generics[family];
      if (width !== undefined) return width;
    }
    throw new Error(`no font for ${families}`);
  };
}

const LINUX_LIST = '"Inter", -apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif';

describe("foundFamilies", () => {
  it.each([
    ["none of the named families", {}, "sans-serif"],
    ["only Inter", { Inter: 540 }, '"Inter", sans-serif'],
    ["Inter and Segoe UI", { Inter: 540, "Segoe UI": 520 }, '"Inter", "Segoe UI", sans-serif'],
    ["a font as wide as the monospaced one", { "Segoe UI": 600 }, '"Segoe UI", sans-serif'],
    ["a font as wide as the serif one", { Inter: 510 }, '"Inter", sans-serif'],
  ])("keeps the families found, in order, with %s", (_, fonts, shown) => {
    expect(foundFamilies(LINUX_LIST, viewWith(fonts))).toBe(shown);
  });

  it("never drops a generic family or system keyword, whatever it measures", () => {
    const list = "system-ui, Nothing, serif, ui-monospace, monospace";
    expect(foundFamilies(list, () => 500)).toBe("system-ui, serif, ui-monospace, monospace");
  });
});
