import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { KeyboardShortcutsDialog } from "./KeyboardShortcutsDialog";
import { shortcutGroups } from "./shortcutGroups";

afterEach(cleanup);

function rowCaps(row: HTMLElement): string[] {
  return Array.from(row.querySelectorAll("kbd"), (cap) => cap.textContent ?? "");
}

describe("KeyboardShortcutsDialog", () => {
  it("shows the 25 rows under the four group titles, with this platform's key names", () => {
    render(<KeyboardShortcutsDialog open onOpenChange={() => undefined} />);
    const dialog = screen.getByRole("dialog", { name: "Keyboard Shortcuts" });
    expect(dialog).toHaveProperty("textContent", expect.stringContaining("Boost your workflow with these shortcuts."));

    // Plain selectors: role queries over 25 rows are slow enough to time out on a busy machine.
    const groups = Array.from(dialog.querySelectorAll("section"), (group) => ({
      title: group.querySelector("h3")?.textContent,
      rows: group.querySelectorAll("li").length,
    }));
    expect(groups).toEqual([
      { title: "General", rows: 6 },
      { title: "Canvas", rows: 11 },
      { title: "Edit", rows: 2 },
      { title: "Export / Import", rows: 6 },
    ]);
    const rows = Array.from(dialog.querySelectorAll("li"));
    expect(rows).toHaveLength(25);

    const redo = rows.find((row) => row.textContent?.startsWith("Redo"))!;
    expect(rowCaps(redo)).toEqual(["Ctrl", "Shift", "Z"]);
    const snap = rows.find((row) => row.textContent?.startsWith("Snap to Grid"))!;
    expect(rowCaps(snap)).toEqual(["Ctrl", "Alt", "G"]);
    // Every row, in the table's order, with Mod read as Ctrl and nothing else renamed.
    const table = shortcutGroups.flatMap((group) => group.items);
    expect(rows.map((row) => row.querySelector("span")?.textContent)).toEqual(table.map((item) => item.description));
    expect(rows.map(rowCaps)).toEqual(table.map((item) => item.keys.map((name) => (name === "Mod" ? "Ctrl" : name))));
  });

  it("renders nothing while closed and asks to close on Escape", () => {
    const onOpenChange = vi.fn();
    const { rerender } = render(<KeyboardShortcutsDialog open={false} onOpenChange={onOpenChange} />);
    expect(screen.queryByRole("dialog")).toBeNull();
    rerender(<KeyboardShortcutsDialog open onOpenChange={onOpenChange} />);
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });
});
