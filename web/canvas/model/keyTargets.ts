// Whether a key press belongs to the map rather than to a control that has the focus. It
// never takes a key from a field, a button or an open dialog.

const TEXT_TAGS = new Set(["INPUT", "TEXTAREA", "SELECT"]);
const CONTROL_SELECTOR = 'button, [role="button"], [role="menuitem"], a[href]';
const DIALOG_SELECTOR = '[role="dialog"], [role="alertdialog"]';

export function isKeyForCanvas(target: EventTarget | null): boolean {
  if (!target || typeof (target as Element).closest !== "function") return true;
  const element = target as HTMLElement;
  if (TEXT_TAGS.has(element.tagName) || element.isContentEditable) return false;
  if (element.closest(CONTROL_SELECTOR)) return false;
  return element.closest(DIALOG_SELECTOR) === null;
}
