// The page-wide key rules as plain data, and the one function that says which actions a key
// press fires. It never touches the DOM, the event or a handler: the hook does that.

/** The actions the keyboard hook can fire, in the order its rules are tested. */
export const SHORTCUT_ACTIONS = [
  "NEW_PROJECT",
  "SELECT_ALL",
  "DESELECT",
  "DELETE",
  "SEARCH",
  "TOGGLE_SIDEBAR",
  "TOGGLE_INSPECTOR",
  "SHOW_SHORTCUTS",
  "SHOW_SEARCH_HELP",
  "UNDO",
  "REDO",
  "ZOOM_IN",
  "ZOOM_OUT",
  "ZOOM_FIT",
  "TOGGLE_CRITICAL",
  "TOGGLE_PRIVILEGE",
  "TOGGLE_ALIGN",
] as const;

export type ShortcutAction = (typeof SHORTCUT_ACTIONS)[number];

/** What a rule needs of the event; a KeyboardEvent is one. */
export interface KeyPress {
  key: string;
  code: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

/** true: must be held; false: must not be held; "any": not looked at. */
type Need = boolean | "any";

export interface ShortcutRule {
  action: ShortcutAction;
  mod: Need;
  shift: Need;
  alt: Need;
  /** Lower-cased key values: what the layout types, wherever the key sits on the keyboard. */
  keys: readonly string[];
}

export const SHORTCUT_RULES: readonly ShortcutRule[] = [
  { action: "NEW_PROJECT", mod: true, shift: false, alt: "any", keys: ["n"] },
  { action: "SELECT_ALL", mod: true, shift: false, alt: "any", keys: ["a"] },
  { action: "DESELECT", mod: "any", shift: "any", alt: "any", keys: ["escape"] },
  { action: "DELETE", mod: "any", shift: "any", alt: "any", keys: ["backspace", "delete"] },
  { action: "SEARCH", mod: true, shift: false, alt: "any", keys: ["f"] },
  { action: "TOGGLE_SIDEBAR", mod: true, shift: true, alt: "any", keys: ["s"] },
  { action: "TOGGLE_INSPECTOR", mod: true, shift: false, alt: "any", keys: ["i"] },
  // "?" is Shift+/ on common layouts; with Mod held that press is the search help's.
  { action: "SHOW_SHORTCUTS", mod: false, shift: "any", alt: "any", keys: ["?"] },
  { action: "SHOW_SEARCH_HELP", mod: true, shift: true, alt: "any", keys: ["/", "?"] },
  { action: "UNDO", mod: true, shift: false, alt: "any", keys: ["z"] },
  { action: "REDO", mod: true, shift: true, alt: "any", keys: ["z"] },
  { action: "ZOOM_IN", mod: true, shift: "any", alt: "any", keys: ["=", "+"] },
  { action: "ZOOM_OUT", mod: true, shift: "any", alt: "any", keys: ["-"] },
  { action: "ZOOM_FIT", mod: true, shift: "any", alt: "any", keys: ["0"] },
  { action: "TOGGLE_CRITICAL", mod: true, shift: "any", alt: true, keys: ["c"] },
  { action: "TOGGLE_PRIVILEGE", mod: true, shift: "any", alt: true, keys: ["p"] },
  { action: "TOGGLE_ALIGN", mod: true, shift: true, alt: "any", keys: ["g"] },
];

/** Mod is Command on a Mac and Control everywhere else; the other key does not stand in. */
export function modHeld(press: KeyPress, isMac: boolean): boolean {
  return isMac ? press.metaKey : press.ctrlKey;
}

function meets(need: Need, held: boolean): boolean {
  return need === "any" || need === held;
}

const LETTER = /^[a-z]$/;

/**
 * The key value decides. Only on a Mac, where Option turns a letter into another character
 * (Option+P types "π"), does a rule that needs Alt read the letter's physical key instead.
 */
function keyMatches(rule: ShortcutRule, press: KeyPress, isMac: boolean): boolean {
  const key = press.key.toLowerCase();
  if (rule.keys.includes(key)) return true;
  if (!isMac || rule.alt !== true || !press.altKey || LETTER.test(key)) return false;
  return rule.keys.some((wanted) => LETTER.test(wanted) && press.code === `Key${wanted.toUpperCase()}`);
}

/** The actions one key press fires, in rule order; each rule is tested on its own. */
export function actionsForKey(press: KeyPress, isMac: boolean): ShortcutAction[] {
  const mod = modHeld(press, isMac);
  return SHORTCUT_RULES.filter(
    (rule) =>
      meets(rule.mod, mod) &&
      meets(rule.shift, press.shiftKey) &&
      meets(rule.alt, press.altKey) &&
      keyMatches(rule, press, isMac),
  ).map((rule) => rule.action);
}
