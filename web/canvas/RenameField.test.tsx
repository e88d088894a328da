import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { RenameField } from "./RenameField";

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
