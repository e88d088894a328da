import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ExportProjectDialog } from "./ExportProjectDialog";

afterEach(cleanup);

function show(props: { open?: boolean; isProcessing?: boolean } = {}) {
  const onOpenChange = vi.fn();
  const onConfirm = vi.fn();
  const element = (extra: { open?: boolean; isProcessing?: boolean }) => (
    <ExportProjectDialog open onOpenChange={onOpenChange} onConfirm={onConfirm} {...props} {...extra} />
  );
  const view = render(element({}));
  return { onOpenChange, onConfirm, rerender: (extra: { open?: boolean; isProcessing?: boolean }) => view.rerender(element(extra)) };
}

const boxes = () => screen.getAllByRole("checkbox") as HTMLInputElement[];

describe("the project export dialog", () => {
  it("shows its texts and the three options, all on", () => {
    show();
    const dialog = screen.getByRole("dialog", { name: "Export Project" });
    expect(
      within(dialog).getByText("Export the canvas layout and all linked files/folders into a sharable Corvanta package."),
    ).toBeTruthy();
    expect(dialog.textContent).toContain(
      "All files and folders referenced in this project are included automatically. Critical path and privilege shield data are calculated at view time and are not stored in the export.",
    );
    const labels = ["Relationship labels", "Tags", "Notes"];
    const descriptions = ["Include edge labels/types.", "Include node tags.", "Include project and node notes."];
    boxes().forEach((box, index) => {
      const row = box.closest("label")!;
      expect(row.textContent).toBe(labels[index] + descriptions[index]);
      expect(box.checked).toBe(true);
    });
    expect(within(dialog).getAllByRole("button").map((button) => button.textContent)).toEqual(["Cancel", "Export Project", "Close"]);
  });

  it("hands on the options as the rows show them", () => {
    const { onConfirm } = show();
    fireEvent.click(screen.getByText("Relationship labels"));
    fireEvent.click(screen.getByText("Include project and node notes."));
    fireEvent.click(screen.getByRole("button", { name: "Export Project" }));
    expect(onConfirm).toHaveBeenCalledWith({ includeLabels: false, includeTags: true, includeNotes: false });
  });

  it("starts from every option on at each opening", () => {
    const { onConfirm, rerender } = show();
    fireEvent.click(screen.getByText("Tags"));
    rerender({ open: false });
    rerender({ open: true });
    expect(boxes().map((box) => box.checked)).toEqual([true, true, true]);
    fireEvent.click(screen.getByRole("button", { name: "Export Project" }));
    expect(onConfirm).toHaveBeenCalledWith({ includeLabels: true, includeTags: true, includeNotes: true });
  });

  it("closes through Cancel without confirming", () => {
    const { onOpenChange, onConfirm } = show();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onOpenChange).toHaveBeenCalledWith(false);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("disables everything and shows the status while processing", () => {
    const { onConfirm } = show({ isProcessing: true });
    expect(screen.getByText("Preparing export…")).toBeTruthy();
    expect(boxes().every((box) => box.disabled)).toBe(true);
    const working = screen.getByRole("button", { name: "Working…" }) as HTMLButtonElement;
    expect(working.disabled).toBe(true);
    expect((screen.getByRole("button", { name: "Cancel" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(working);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("renders nothing while closed", () => {
    show({ open: false });
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
