// The key hints written in the top bar's menus, read from the shortcuts table by the row's
// description so that they say what the shortcuts dialog says. Text only: the keys
// themselves are bound by the keyboard hook and the native menu, never here.

import { shortcutKeys, shortcutText } from "../../app/keys";

/** The description of a row of the shortcuts table. */
export type HintName = string;

/** ⌘⇧P on a Mac, Ctrl+Shift+P elsewhere. */
export function hintText(name: HintName, mac: boolean): string {
  return shortcutText(shortcutKeys(name), mac);
}
