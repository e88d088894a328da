import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useCanvasKeys } from "./useCanvasKeys";

function keyDown(init: KeyboardEventInit): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
  window.dispatchEvent(event);
  return event;
}

describe("useCanvasKeys grid key", () => {
  it.each([
    ["Ctrl+G", { key: "g", code: "KeyG", ctrlKey: true }, true],
    ["Meta+G", { key: "g", code: "KeyG", metaKey: true }, true],
    ["Ctrl+Shift+G, the guides' key", { key: "G", code: "KeyG", ctrlKey: true, shiftKey: true }, false],
    ["Ctrl+Alt+G, the snap's key", { key: "g", code: "KeyG", ctrlKey: true, altKey: true }, false],
    ["G alone", { key: "g", code: "KeyG" }, false],
  ])("%s", (_name, init, toggles) => {
    const onToggleGrid = vi.fn();
    const { unmount } = renderHook(() => useCanvasKeys({ zoomBy: vi.fn(), onToggleGrid, onSpaceReleased: () => false }));
    const event = keyDown(init);
    expect(onToggleGrid).toHaveBeenCalledTimes(toggles ? 1 : 0);
    expect(event.defaultPrevented).toBe(toggles);
    unmount();
  });
});

describe("useCanvasKeys zoom keys", () => {
  function pressOn(target: EventTarget, init: KeyboardEventInit): KeyboardEvent {
    const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
    target.dispatchEvent(event);
    return event;
  }

  it("zoom wherever the focus is but in a field, and not at all behind a modal dialog", () => {
    document.body.innerHTML = `<button id="row">Case</button><input id="field" />`;
    const zoomBy = vi.fn();
    const onToggleGrid = vi.fn();
    const { unmount } = renderHook(() => useCanvasKeys({ zoomBy, onToggleGrid, onSpaceReleased: () => false }));
    const row = document.getElementById("row")!;
    const field = document.getElementById("field")!;
    const zoomIn = { key: "=", code: "Equal", ctrlKey: true };
    const zoomInShifted = { key: "+", code: "Equal", ctrlKey: true, shiftKey: true };
    const zoomOut = { key: "-", code: "Minus", ctrlKey: true };
    for (const init of [zoomIn, zoomInShifted, zoomOut]) expect(pressOn(row, init).defaultPrevented).toBe(true);
    expect(zoomBy.mock.calls.map(([factor]) => Math.round(factor * 1000) / 1000)).toEqual([1.1, 1.1, 0.909]);
    // The grid key stays the map's only when no control has the focus.
    pressOn(row, { key: "g", code: "KeyG", ctrlKey: true });
    expect(onToggleGrid).not.toHaveBeenCalled();

    zoomBy.mockClear();
    expect(pressOn(field, zoomIn).defaultPrevented).toBe(false);
    const dialog = document.createElement("div");
    dialog.setAttribute("role", "dialog");
    dialog.setAttribute("aria-modal", "true");
    document.body.append(dialog);
    pressOn(row, zoomIn);
    pressOn(document.body, zoomOut);
    expect(zoomBy).not.toHaveBeenCalled();
    unmount();
    document.body.innerHTML = "";
  });
});

describe("useCanvasKeys Space", () => {
  it("is held wherever the focus is but in a field, and keeps a focused button's press unless it panned", () => {
    document.body.innerHTML = `<button id="row">Case</button><input id="field" />`;
    let panned = false;
    const { result, unmount } = renderHook(() =>
      useCanvasKeys({ zoomBy: vi.fn(), onSpaceReleased: () => panned }),
    );
    const row = document.getElementById("row")!;
    const send = (target: EventTarget, type: string) => {
      const event = new KeyboardEvent(type, { key: " ", code: "Space", bubbles: true, cancelable: true });
      act(() => void target.dispatchEvent(event));
      return event;
    };
    expect(send(row, "keydown").defaultPrevented).toBe(false);
    expect(result.current).toBe(true);
    expect(send(row, "keyup").defaultPrevented).toBe(false);
    expect(result.current).toBe(false);

    send(row, "keydown");
    panned = true;
    expect(send(row, "keyup").defaultPrevented).toBe(true);

    expect(send(document.body, "keydown").defaultPrevented).toBe(true);
    send(document.body, "keyup");
    send(document.getElementById("field")!, "keydown");
    expect(result.current).toBe(false);
    unmount();
    document.body.innerHTML = "";
  });
});
