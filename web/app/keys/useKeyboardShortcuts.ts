// The page-wide keyboard hook: one keydown listener on the window that turns key presses
// into the root's actions. It never takes a key from a text field, apart from Escape,
// which leaves the field and then counts as usual.

import { useEffect } from "react";
import { useLatest } from "../../ui";
import { isMac } from "../platform";
import { actionsForKey, type ShortcutAction } from "./shortcutRules";

/** The root's handler per action; any may be missing, and its key then does nothing else. */
export type ShortcutHandlers = Partial<Record<ShortcutAction, () => void>>;

function isTextEntry(target: EventTarget | null): target is HTMLElement {
  if (!(target instanceof HTMLElement)) return false;
  if (target.tagName === "INPUT" || target.tagName === "TEXTAREA") return true;
  if (target.isContentEditable) return true;
  // Not every DOM computes isContentEditable; the attribute says the same.
  return target.closest('[contenteditable]:not([contenteditable="false"])') !== null;
}

/**
 * Mod+Z and Mod+Shift+Z in a field undo and redo the field's typing. The web view does not
 * take them itself, so unclaimed they would reach the native menu's Undo and undo a map
 * step; claimed here, they run the field's own editing history instead.
 */
function undoTyping(event: KeyboardEvent, mac: boolean): boolean {
  const mod = mac ? event.metaKey : event.ctrlKey;
  if (!mod || event.altKey || event.key.toLowerCase() !== "z") return false;
  event.preventDefault();
  document.execCommand?.(event.shiftKey ? "redo" : "undo");
  return true;
}

/** What the listener does with one keydown; kept apart so the text-field rule is plain to read. */
function handleShortcutKey(event: KeyboardEvent, handlers: ShortcutHandlers, mac: boolean): void {
  if (isTextEntry(event.target)) {
    if (undoTyping(event, mac)) return;
    if (event.key !== "Escape") return;
    event.target.blur();
  }
  for (const action of actionsForKey(event, mac)) {
    event.preventDefault();
    handlers[action]?.();
  }
}

/** Installs the listener for the caller's life; every press sees the latest handlers. */
export function useKeyboardShortcuts(handlers: ShortcutHandlers): void {
  const latest = useLatest(handlers);
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => handleShortcutKey(event, latest.current, isMac);
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [latest]);
}
