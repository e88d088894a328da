// The key hints written in the top bar's menus. Text only: the keys themselves are bound by
// the keyboard hook and the native menu, never here.

/** One part of a hint: the command modifier, Shift, or a key as written. */
export type HintPart = "Mod" | "Shift" | (string & {});

/** The glyphs and the key written together without separators: ⌘⇧P on a Mac, CtrlShiftP elsewhere. */
export function hintText(parts: readonly HintPart[], mac: boolean): string {
  return parts
    .map((part) => {
      if (part === "Mod") return mac ? "⌘" : "Ctrl";
      if (part === "Shift") return mac ? "⇧" : "Shift";
      return part;
    })
    .join("");
}
