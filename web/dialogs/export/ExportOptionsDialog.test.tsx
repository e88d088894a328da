import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultExportOptions } from "./exportOptions";
import { ExportOptionsDialog, type ExportOptionsDialogProps } from "./ExportOptionsDialog";

afterEach(cleanup);

const PICTURE_ROWS = ["Relationship labels", "File/Folder icons", "Privilege shield", "Critical path scores"];
const REPORT_ROWS = ["Include notes (report)", "Include tags (report)"];

function show(props: Partial<ExportOptionsDialogProps> = {}) {
  const onOpenChange = vi.fn();
  const onConfirm = vi.fn();
  const all = (more: Partial<ExportOptionsDialogProps>) => (
    <ExportOptionsDialog open format="png" onOpenChange={onOpenChange} onConfirm={onConfirm} {...props} {...more} />
  );
  const view = render(all({}));
  return { onOpenChange, onConfirm, rerender: (more: Partial<ExportOptionsDialogProps>) => view.rerender(all(more)) };
}

const rows = () => screen.getAllByRole("checkbox").map((box) => box.closest("label")?.textContent);
const checked = () => screen.getAllByRole("checkbox").map((box) => (box as HTMLInputElement).checked);

describe("the export options dialog", () => {
  it.each([
    { format: "pdf", mode: "canvas", title: "Export as PDF", description: "Choose what to include in the export.", rows: PICTURE_ROWS },
    { format: "png", mode: "canvas", title: "Export as PNG", description: "Choose what to include in the export.", rows: PICTURE_ROWS },
    { format: "svg", mode: "canvas", title: "Export as SVG", description: "Choose what to include in the export.", rows: PICTURE_ROWS },
    {
      format: "pdf", mode: "report", title: "Export PDF Report",
      description: "Choose what to include in the report and canvas.", rows: [...PICTURE_ROWS, ...REPORT_ROWS],
    },
  ] as const)("$format in mode $mode: $title", ({ format, mode, title, description, rows: wanted }) => {
    show({ format, mode });
    const dialog = screen.getByRole("dialog", { name: title });
    expect(dialog.getAttribute("aria-describedby")).toBeTruthy();
    expect(screen.getByText(description)).toBeTruthy();
    expect(rows()).toEqual(wanted);
    expect(checked()).toEqual(wanted.map(() => true));
    expect(screen.queryByText("Report content") !== null).toBe(mode === "report");
    expect(within(dialog).getAllByRole("button").map((b) => b.textContent).filter((t) => t !== "Close")).toEqual(["Cancel", "Export"]);
  });

  it("renders nothing without a format", () => {
    show({ format: null });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("flips each option once per press and confirms with the current options", () => {
    const { onConfirm } = show({ format: "pdf", mode: "report" });
    fireEvent.click(screen.getByText("Privilege shield"));
    fireEvent.click(screen.getByText("Include tags (report)"));
    fireEvent.click(screen.getByText("Relationship labels"));
    fireEvent.click(screen.getByText("Relationship labels"));
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    expect(onConfirm.mock.calls).toEqual([[{ ...defaultExportOptions, privilege: false, includeTags: false }]]);
  });

  it("starts all on again after closing and reopening, and when the format changes", () => {
    const { rerender } = show({ format: "png" });
    fireEvent.click(screen.getByText("File/Folder icons"));
    expect(checked()).toEqual([true, false, true, true]);
    rerender({ format: "svg" });
    expect(checked()).toEqual([true, true, true, true]);
    fireEvent.click(screen.getByText("Critical path scores"));
    rerender({ open: false, format: "svg" });
    expect(screen.queryByRole("dialog")).toBeNull();
    rerender({ open: true, format: "svg" });
    expect(checked()).toEqual([true, true, true, true]);
  });

  it("Cancel asks to close without confirming", () => {
    const { onOpenChange, onConfirm } = show();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onOpenChange.mock.calls).toEqual([[false]]);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("while processing disables every row and button and shows that it is preparing", () => {
    const { onConfirm } = show({ format: "pdf", mode: "report", isProcessing: true });
    expect(screen.getAllByRole("checkbox").every((box) => (box as HTMLInputElement).disabled)).toBe(true);
    const cancel = screen.getByRole("button", { name: "Cancel" }) as HTMLButtonElement;
    const working = screen.getByRole("button", { name: "Working…" }) as HTMLButtonElement;
    expect([cancel.disabled, working.disabled]).toEqual([true, true]);
    expect(screen.getByRole("status").textContent).toBe("Preparing export…");
    fireEvent.click(working);
    expect(onConfirm).not.toHaveBeenCalled();
  });
});
