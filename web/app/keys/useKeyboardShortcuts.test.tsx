import { cleanup, render, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useKeyboardShortcuts, type ShortcutHandlers } from "./useKeyboardShortcuts";

afterEach(cleanup);

interface KeyInit {
  key: string;
  code?: string;
  ctrlKey?: boolean;
  shiftKey?: boolean;
  altKey?: boolean;
}

// The test page runs outside a Mac, so Mod is Control.
function keyDown(target: EventTarget, init: KeyInit): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { code: "", bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

function allHandlers() {
  return {
    DESELECT: vi.fn(),
    DELETE: vi.fn(),
    UNDO: vi.fn(),
    SHOW_SHORTCUTS: vi.fn(),
    SHOW_SEARCH_HELP: vi.fn(),
  } satisfies ShortcutHandlers;
}

function calledOf(handlers: ReturnType<typeof allHandlers>): string[] {
  return Object.entries(handlers)
    .filter(([, handler]) => handler.mock.calls.length > 0)
    .map(([action]) => action);
}

function Fields() {
  return (
    <div>
      <input data-testid="input" />
      <textarea data-testid="textarea" />
      <div data-testid="editable" contentEditable suppressContentEditableWarning>
        <span data-testid="inside-editable">note</span>
      </div>
    </div>
  );
}

describe("useKeyboardShortcuts", () => {
  it("calls the handler of a key pressed on the page and keeps the browser from acting on it", () => {
    const handlers = allHandlers();
    renderHook(() => useKeyboardShortcuts(handlers));
    const event = keyDown(document.body, { key: "z", code: "KeyZ", ctrlKey: true });
    expect(calledOf(handlers)).toEqual(["UNDO"]);
    expect(event.defaultPrevented).toBe(true);
  });

  it("opens only the search help for Ctrl+Shift+/ that reads ?", () => {
    const handlers = allHandlers();
    renderHook(() => useKeyboardShortcuts(handlers));
    keyDown(document.body, { key: "?", code: "Slash", ctrlKey: true, shiftKey: true });
    expect(calledOf(handlers)).toEqual(["SHOW_SEARCH_HELP"]);
  });

  it("keeps the default of a bound key whose handler is missing, and leaves unbound keys alone", () => {
    renderHook(() => useKeyboardShortcuts({}));
    expect(keyDown(document.body, { key: "=", code: "Equal", ctrlKey: true }).defaultPrevented).toBe(true);
    expect(keyDown(document.body, { key: "n", code: "KeyN" }).defaultPrevented).toBe(false);
    expect(keyDown(document.body, { key: "g", code: "KeyG", ctrlKey: true }).defaultPrevented).toBe(false);
  });

  it.each(["input", "textarea", "editable", "inside-editable"])("leaves every key but Escape to a text field (%s)", (id) => {
    const handlers = allHandlers();
    const page = render(<Fields />);
    renderHook(() => useKeyboardShortcuts(handlers));
    const field = page.getByTestId(id);
    const presses: KeyInit[] = [
      { key: "Backspace", code: "Backspace" },
      { key: "Delete", code: "Delete" },
      { key: "?", code: "Slash", shiftKey: true },
    ];
    for (const init of presses) expect(keyDown(field, init).defaultPrevented, init.key).toBe(false);
    expect(calledOf(handlers)).toEqual([]);
  });

  it("undoes and redoes a field's own typing on Mod+Z and Mod+Shift+Z, never a map step", () => {
    const handlers = allHandlers();
    const page = render(<Fields />);
    renderHook(() => useKeyboardShortcuts(handlers));
    const edits: string[] = [];
    document.execCommand = ((command: string) => (edits.push(command), true)) as typeof document.execCommand;
    const field = page.getByTestId("input");
    expect(keyDown(field, { key: "z", code: "KeyZ", ctrlKey: true }).defaultPrevented).toBe(true);
    expect(keyDown(field, { key: "Z", code: "KeyZ", ctrlKey: true, shiftKey: true }).defaultPrevented).toBe(true);
    // A German layout has Z where a US keyboard has Y, a French one where it has W.
    expect(keyDown(field, { key: "z", code: "KeyY", ctrlKey: true }).defaultPrevented).toBe(true);
    expect(keyDown(field, { key: "z", code: "KeyW", ctrlKey: true }).defaultPrevented).toBe(true);
    expect(keyDown(field, { key: "y", code: "KeyZ", ctrlKey: true }).defaultPrevented).toBe(false);
    expect(edits).toEqual(["undo", "redo", "undo", "undo"]);
    expect(calledOf(handlers)).toEqual([]);
  });

  it.each(["input", "textarea", "editable"])("takes the focus out of a text field on Escape and deselects (%s)", (id) => {
    const handlers = allHandlers();
    const page = render(<Fields />);
    renderHook(() => useKeyboardShortcuts(handlers));
    const field = page.getByTestId(id);
    field.focus();
    expect(document.activeElement).toBe(field);
    keyDown(field, { key: "Escape", code: "Escape" });
    expect(document.activeElement).not.toBe(field);
    expect(calledOf(handlers)).toEqual(["DESELECT"]);
  });

  it("listens once for the caller's life, always with the latest handlers", () => {
    const adds = vi.spyOn(window, "addEventListener");
    const first = vi.fn();
    const second = vi.fn();
    const { rerender, unmount } = renderHook(({ undo }) => useKeyboardShortcuts({ UNDO: undo }), {
      initialProps: { undo: first },
    });
    rerender({ undo: second });
    rerender({ undo: second });
    keyDown(document.body, { key: "z", code: "KeyZ", ctrlKey: true });
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
    expect(adds.mock.calls.filter(([type]) => type === "keydown")).toHaveLength(1);
    adds.mockRestore();

    unmount();
    expect(keyDown(document.body, { key: "z", code: "KeyZ", ctrlKey: true }).defaultPrevented).toBe(false);
    expect(second).toHaveBeenCalledTimes(1);
  });
});
