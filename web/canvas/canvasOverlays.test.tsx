import { act, cleanup, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LabelPicker } from "./LabelPicker";
import { RECENT_LABELS_KEY } from "./relationshipLabels";
import { RenameField } from "./RenameField";
import { useRecentLabels } from "./useRecentLabels";

afterEach(cleanup);

/** The field as the canvas shows it: it goes away when it closes. */
function RenameHost({ onRename }: { onRename(name: string): void }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button type="button">elsewhere</button>
      {open ? <RenameField x={0} y={0} initialValue="Old" onRename={onRename} onClose={() => setOpen(false)} /> : null}
    </>
  );
}

describe("rename field", () => {
  it("renames once on Enter, even when the field is still there for the blur that follows", () => {
    const onRename = vi.fn();
    const onClose = vi.fn();
    render(<RenameField x={0} y={0} initialValue="Old" onRename={onRename} onClose={onClose} />);
    const field = screen.getByTestId("rename-field");
    fireEvent.change(field, { target: { value: "New" } });
    fireEvent.keyDown(field, { key: "Enter" });
    fireEvent.blur(field);
    fireEvent.keyDown(field, { key: "Enter" });
    expect(onRename.mock.calls).toEqual([["New"]]);
  });

  it("renames once on Enter and closes", () => {
    const onRename = vi.fn();
    render(<RenameHost onRename={onRename} />);
    const field = screen.getByTestId("rename-field") as HTMLInputElement;
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: "  New name  " } });
    fireEvent.keyDown(field, { key: "Enter" });
    fireEvent.blur(field);
    expect(onRename.mock.calls).toEqual([["New name"]]);
    expect(screen.queryByTestId("rename-field")).toBeNull();
  });

  it("renames on leaving the field, and never for blanks or after Escape", () => {
    const onRename = vi.fn();
    const first = render(<RenameHost onRename={onRename} />);
    fireEvent.change(screen.getByTestId("rename-field"), { target: { value: "Left" } });
    fireEvent.blur(screen.getByTestId("rename-field"));
    first.unmount();

    const second = render(<RenameHost onRename={onRename} />);
    fireEvent.change(screen.getByTestId("rename-field"), { target: { value: "   " } });
    fireEvent.keyDown(screen.getByTestId("rename-field"), { key: "Enter" });
    second.unmount();

    render(<RenameHost onRename={onRename} />);
    const field = screen.getByTestId("rename-field");
    fireEvent.change(field, { target: { value: "Escaped" } });
    fireEvent.keyDown(field, { key: "Escape" });
    fireEvent.blur(field);
    expect(onRename.mock.calls).toEqual([["Left"]]);
  });

  it("keeps its keys from the page", () => {
    const pageKeys = vi.fn();
    window.addEventListener("keydown", pageKeys);
    render(<RenameHost onRename={vi.fn()} />);
    fireEvent.keyDown(screen.getByTestId("rename-field"), { key: " " });
    window.removeEventListener("keydown", pageKeys);
    expect(pageKeys).not.toHaveBeenCalled();
  });
});

describe("label picker", () => {
  const labels = ["Response to", "Supersedes"];

  it("chooses a listed label and closes", () => {
    const onChoose = vi.fn();
    const onClose = vi.fn();
    render(<LabelPicker x={0} y={0} initialValue="" labels={labels} onChoose={onChoose} onClose={onClose} />);
    fireEvent.click(screen.getByText("Supersedes"));
    expect(onChoose).toHaveBeenCalledWith("Supersedes");
    expect(onClose).toHaveBeenCalled();
  });

  it("saves a trimmed custom text on Enter or Save, and closes without one on blanks", () => {
    const onChoose = vi.fn();
    const onClose = vi.fn();
    render(<LabelPicker x={0} y={0} initialValue="Draft of" labels={labels} onChoose={onChoose} onClose={onClose} />);
    const field = screen.getByPlaceholderText("Custom...") as HTMLInputElement;
    expect(field.value).toBe("Draft of");
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: "  Cites  " } });
    fireEvent.keyDown(field, { key: "Enter" });
    fireEvent.change(field, { target: { value: "   " } });
    fireEvent.click(screen.getByText("Save"));
    expect(onChoose.mock.calls).toEqual([["Cites"]]);
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("closes on Escape, Cancel and a press outside, but not on a press inside", () => {
    const onClose = vi.fn();
    render(<LabelPicker x={0} y={0} initialValue="" labels={labels} onChoose={vi.fn()} onClose={onClose} />);
    fireEvent.mouseDown(screen.getByText("Response to"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByPlaceholderText("Custom..."), { key: "Escape" });
    fireEvent.click(screen.getByText("Cancel"));
    fireEvent.mouseDown(document.body);
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});

describe("recent labels", () => {
  beforeEach(() => window.localStorage.clear());

  it("starts from storage and keeps each used label once, newest first", () => {
    window.localStorage.setItem(RECENT_LABELS_KEY, JSON.stringify(["Draft of", 7, "Cites"]));
    const { result } = renderHook(() => useRecentLabels());
    expect(result.current.labels).toEqual(["Draft of", "Cites"]);
    act(() => result.current.addLabel("Supersedes"));
    act(() => result.current.addLabel(" Supersedes "));
    act(() => result.current.addLabel("  "));
    expect(result.current.labels).toEqual(["Supersedes", "Draft of", "Cites"]);
    expect(JSON.parse(window.localStorage.getItem(RECENT_LABELS_KEY)!)).toEqual(["Supersedes", "Draft of", "Cites"]);
  });

  it("starts empty from unreadable storage and keeps at most the limit", () => {
    window.localStorage.setItem(RECENT_LABELS_KEY, "{broken");
    const { result } = renderHook(() => useRecentLabels(2));
    expect(result.current.labels).toEqual([]);
    act(() => ["a", "b", "c"].forEach((label) => result.current.addLabel(label)));
    expect(result.current.labels).toEqual(["c", "b"]);
  });
});
