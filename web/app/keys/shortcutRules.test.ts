import { describe, expect, it } from "vitest";
import { actionsForKey, SHORTCUT_ACTIONS, type KeyPress, type ShortcutAction } from "./shortcutRules";

type Mods = Partial<Pick<KeyPress, "ctrlKey" | "metaKey" | "shiftKey" | "altKey">>;

function press(key: string, code: string, mods: Mods = {}): KeyPress {
  return { key, code, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...mods };
}

const ctrl = { ctrlKey: true };
const ctrlShift = { ctrlKey: true, shiftKey: true };
const ctrlAlt = { ctrlKey: true, altKey: true };

describe("actionsForKey outside a Mac", () => {
  const cases: Array<[string, KeyPress, ShortcutAction[]]> = [
    ["Ctrl+N", press("n", "KeyN", ctrl), ["NEW_PROJECT"]],
    ["Ctrl+Alt+N: Alt is not looked at", press("n", "KeyN", ctrlAlt), ["NEW_PROJECT"]],
    ["Ctrl+Shift+N is the menu's export", press("N", "KeyN", ctrlShift), []],
    ["Meta+N is not Mod here", press("n", "KeyN", { metaKey: true }), []],
    ["N alone", press("n", "KeyN"), []],
    ["Ctrl+A", press("a", "KeyA", ctrl), ["SELECT_ALL"]],
    ["Escape", press("Escape", "Escape"), ["DESELECT"]],
    ["Ctrl+Shift+Escape", press("Escape", "Escape", ctrlShift), ["DESELECT"]],
    ["Backspace", press("Backspace", "Backspace"), ["DELETE"]],
    ["Delete with Ctrl", press("Delete", "Delete", ctrl), ["DELETE"]],
    ["Ctrl+F", press("f", "KeyF", ctrl), ["SEARCH"]],
    ["Ctrl+Shift+S", press("S", "KeyS", ctrlShift), ["TOGGLE_SIDEBAR"]],
    ["Ctrl+S", press("s", "KeyS", ctrl), []],
    ["Ctrl+I", press("i", "KeyI", ctrl), ["TOGGLE_INSPECTOR"]],
    ["Ctrl+Shift+I is the menu's import", press("I", "KeyI", ctrlShift), []],
    ["? alone", press("?", "Slash", { shiftKey: true }), ["SHOW_SHORTCUTS"]],
    ["Ctrl+Shift+/ reads ? and opens only the search help", press("?", "Slash", ctrlShift), ["SHOW_SEARCH_HELP"]],
    ["Ctrl+/ without Shift", press("/", "Slash", ctrl), []],
    ["Ctrl+Z", press("z", "KeyZ", ctrl), ["UNDO"]],
    ["Ctrl+Shift+Z", press("Z", "KeyZ", ctrlShift), ["REDO"]],
    ["Ctrl+=", press("=", "Equal", ctrl), ["ZOOM_IN"]],
    ["Ctrl+Shift+= reads +", press("+", "Equal", ctrlShift), ["ZOOM_IN"]],
    ["Ctrl+-", press("-", "Minus", ctrl), ["ZOOM_OUT"]],
    ["Ctrl+0", press("0", "Digit0", ctrl), ["ZOOM_FIT"]],
    ["Ctrl+Alt+C", press("c", "KeyC", ctrlAlt), ["TOGGLE_CRITICAL"]],
    ["Ctrl+C alone", press("c", "KeyC", ctrl), []],
    ["Ctrl+Alt+P goes to the shield only", press("p", "KeyP", ctrlAlt), ["TOGGLE_PRIVILEGE"]],
    ["Ctrl+Alt+Shift+P", press("P", "KeyP", { ...ctrlAlt, shiftKey: true }), ["TOGGLE_PRIVILEGE"]],
    ["Ctrl+Shift+P is the menu's export", press("P", "KeyP", ctrlShift), []],
    ["Ctrl+Shift+G", press("G", "KeyG", ctrlShift), ["TOGGLE_ALIGN"]],
    ["Ctrl+Alt+G is the menu's snap", press("g", "KeyG", ctrlAlt), []],
    ["Ctrl+G is the canvas's grid", press("g", "KeyG", ctrl), []],
    // The key value decides, wherever the layout puts the key.
    ["German Ctrl+Shift+ß reads ?", press("?", "Minus", ctrlShift), ["SHOW_SEARCH_HELP"]],
    ["German Ctrl+Shift+7 reads /", press("/", "Digit7", ctrlShift), ["SHOW_SEARCH_HELP"]],
    ["German Ctrl+Shift on the US slash key reads _", press("_", "Slash", ctrlShift), []],
    ["German Ctrl+Z sits on the US Y key", press("z", "KeyY", ctrl), ["UNDO"]],
    ["German Ctrl+Shift+Z sits on the US Y key", press("Z", "KeyY", ctrlShift), ["REDO"]],
    ["German Ctrl+Shift+Y sits on the US Z key", press("Y", "KeyZ", ctrlShift), []],
    ["German Ctrl+Y", press("y", "KeyZ", ctrl), []],
    ["French Ctrl+Z sits on the US W key", press("z", "KeyW", ctrl), ["UNDO"]],
    ["French Ctrl+W sits on the US Z key", press("w", "KeyZ", ctrl), []],
    ["French Ctrl+A sits on the US Q key", press("a", "KeyQ", ctrl), ["SELECT_ALL"]],
    ["French Ctrl+Q sits on the US A key", press("q", "KeyA", ctrl), []],
    ["French Ctrl+Shift+G", press("G", "KeyG", ctrlShift), ["TOGGLE_ALIGN"]],
    ["French Ctrl+Shift+à reads 0", press("0", "Digit0", ctrlShift), ["ZOOM_FIT"]],
    // Some input methods send no physical key; the key value then decides.
    ["Ctrl+Shift+? with no physical key", press("?", "", ctrlShift), ["SHOW_SEARCH_HELP"]],
    ["Ctrl+Shift+S with an unidentified key", press("S", "Unidentified", ctrlShift), ["TOGGLE_SIDEBAR"]],
  ];

  it.each(cases)("%s", (_name, event, expected) => {
    expect(actionsForKey(event, false)).toEqual(expected);
  });
});

describe("actionsForKey on a Mac", () => {
  const cmd = { metaKey: true };
  const cases: Array<[string, KeyPress, ShortcutAction[]]> = [
    ["Cmd+N", press("n", "KeyN", cmd), ["NEW_PROJECT"]],
    ["Ctrl+N is not Mod there", press("n", "KeyN", ctrl), []],
    ["Cmd+Shift+Z", press("z", "KeyZ", { metaKey: true, shiftKey: true }), ["REDO"]],
    ["Cmd+Shift+/", press("?", "Slash", { metaKey: true, shiftKey: true }), ["SHOW_SEARCH_HELP"]],
    ["Cmd+Option+C reads ç", press("ç", "KeyC", { metaKey: true, altKey: true }), ["TOGGLE_CRITICAL"]],
    ["Cmd+Option+P reads π", press("π", "KeyP", { metaKey: true, altKey: true }), ["TOGGLE_PRIVILEGE"]],
    ["Cmd+Option on another key that types a letter", press("p", "KeyR", { metaKey: true, altKey: true }), ["TOGGLE_PRIVILEGE"]],
    ["Cmd+Z on a German Mac sits on the US Y key", press("z", "KeyY", cmd), ["UNDO"]],
    ["Cmd+Shift+Y on a German Mac", press("Y", "KeyZ", { metaKey: true, shiftKey: true }), []],
    ["? with Ctrl held is still no Mod", press("?", "Slash", { ctrlKey: true, shiftKey: true }), ["SHOW_SHORTCUTS"]],
  ];

  it.each(cases)("%s", (_name, event, expected) => {
    expect(actionsForKey(event, true)).toEqual(expected);
  });
});

// Every key of a US layout with its plain and shifted values, as the browser reports them.
function usLayout(): Array<{ code: string; plain: string; shifted: string }> {
  const keys: Array<{ code: string; plain: string; shifted: string }> = [];
  for (const letter of "abcdefghijklmnopqrstuvwxyz") {
    keys.push({ code: `Key${letter.toUpperCase()}`, plain: letter, shifted: letter.toUpperCase() });
  }
  const digitShifts = ")!@#$%^&*(";
  for (let digit = 0; digit <= 9; digit += 1) {
    keys.push({ code: `Digit${digit}`, plain: String(digit), shifted: digitShifts[digit] });
  }
  const punctuation: Array<[string, string, string]> = [
    ["Minus", "-", "_"], ["Equal", "=", "+"], ["BracketLeft", "[", "{"], ["BracketRight", "]", "}"],
    ["Backslash", "\\", "|"], ["Semicolon", ";", ":"], ["Quote", "'", '"'], ["Comma", ",", "<"],
    ["Period", ".", ">"], ["Slash", "/", "?"], ["Backquote", "`", "~"], ["Space", " ", " "],
    ["Escape", "Escape", "Escape"], ["Backspace", "Backspace", "Backspace"], ["Delete", "Delete", "Delete"],
    ["Enter", "Enter", "Enter"], ["Tab", "Tab", "Tab"],
  ];
  for (const [code, plain, shifted] of punctuation) keys.push({ code, plain, shifted });
  return keys;
}

function everyPress(): KeyPress[] {
  const presses: KeyPress[] = [];
  for (const { code, plain, shifted } of usLayout()) {
    for (let bits = 0; bits < 16; bits += 1) {
      const mods = { ctrlKey: !!(bits & 1), metaKey: !!(bits & 2), shiftKey: !!(bits & 4), altKey: !!(bits & 8) };
      presses.push(press(mods.shiftKey ? shifted : plain, code, mods));
    }
  }
  return presses;
}

describe("the rule table over every press of a keyboard", () => {
  it.each([false, true])("never fires two actions for one press, and reaches every action (Mac: %s)", (mac) => {
    const reached = new Set<ShortcutAction>();
    for (const event of everyPress()) {
      const fired = actionsForKey(event, mac);
      expect(fired.length, JSON.stringify(event)).toBeLessThanOrEqual(1);
      fired.forEach((action) => reached.add(action));
    }
    expect([...reached].sort()).toEqual([...SHORTCUT_ACTIONS].sort());
  });
});
