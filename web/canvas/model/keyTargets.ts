// Whether a key press belongs to the map rather than to a control that has the focus. The
// map's own keys are never taken from a field, a button or an open dialog; its zoom keys
// and Space only from a field, so they work wherever else the focus is.

const TEXT_TAGS = new Set(["INPUT", "TEXTAREA", "SELECT"]);
const CONTROL_SELECTOR = 'button, [role="button"], [role="menuitem"], a[href]';
const DIALOG_SELECTOR = '[role="dialog"], [role="alertdialog"]';

function asElement(target: EventTarget | null): HTMLElement | null {
  if (!target || typeof (target as Element).closest !== "function") return null;
  return target as HTMLElement;
}

function isTextEntry(element: HTMLElement): boolean {
  return TEXT_TAGS.has(element.tagName) || element.isContentEditable;
}

export function isKeyForCanvas(target: EventTarget | null): boolean {
  const element = asElement(target);
  if (!element) return true;
  if (isTextEntry(element)) return false;
  if (element.closest(CONTROL_SELECTOR)) return false;
  return element.closest(DIALOG_SELECTOR) === null;
}

export function isOutsideTextEntry(target: EventTarget | null): boolean {
  const element = asElement(target);
  return !element || !isTextEntry(element);
}
