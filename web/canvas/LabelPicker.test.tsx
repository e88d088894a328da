import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LabelPicker } from "./LabelPicker";

afterEach(cleanup);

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
