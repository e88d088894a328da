import { renderHook } from "@testing-library/react";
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
    const { unmount } = renderHook(() => useCanvasKeys({ zoomBy: vi.fn(), onToggleGrid, onSpaceReleased: vi.fn() }));
    const event = keyDown(init);
    expect(onToggleGrid).toHaveBeenCalledTimes(toggles ? 1 : 0);
    expect(event.defaultPrevented).toBe(toggles);
    unmount();
  });
});
