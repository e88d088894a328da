import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { CanvasViewHandle, ExportCanvasResult } from "../../canvas";
import { ExportOptionsDialog, type ExportPorts } from "../../dialogs/export";
import { useDialogStore } from "../stores/dialogStore";
import { freshPage, openProject } from "../testing/freshPage";
import { BusyOverlay } from "./BusyOverlay";
import { useMapExports, type MapExportKind } from "./useMapExports";

// The report's fonts come from the installed font packages, not from the page's server.
vi.mock("../../dialogs/export/reportFonts", async (original) => ({
  ...(await original<object>()),
  loadReportFonts: async () => (await import("../../dialogs/export/testPdf")).testReportFonts(),
}));

const PNG =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

let ports: { [K in keyof ExportPorts]: ReturnType<typeof vi.fn> };
let capture: ReturnType<typeof vi.fn<() => Promise<ExportCanvasResult>>>;
let open: (kind: MapExportKind) => void;

function Root({ withCanvas = true }: { withCanvas?: boolean }) {
  const canvas = useRef<CanvasViewHandle | null>(
    withCanvas ? ({ exportCanvas: capture } as unknown as CanvasViewHandle) : null,
  );
  const exports = useMapExports(canvas, ports as unknown as ExportPorts);
  open = exports.open;
  const busy = useDialogStore((state) => state.exportBusy);
  return (
    <>
      <ExportOptionsDialog {...exports.dialog} />
      <BusyOverlay exporting={busy} importing={false} />
    </>
  );
}

beforeEach(() => {
  const fake = freshPage();
  openProject(fake, { name: "Case 12" });
  capture = vi.fn(async () => ({ dataUrl: PNG, width: 200, height: 100 }));
  ports = {
    downloadDir: vi.fn(async () => "/home/u/Downloads"),
    join: vi.fn(async (folder: string, name: string) => `${folder}/${name}`),
    saveDialog: vi.fn(async () => "/home/u/Downloads/Case 12.png"),
    writeFile: vi.fn(async () => null),
    writeTextFile: vi.fn(async () => null),
    alert: vi.fn(),
  };
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const title = () => document.querySelector("[role=dialog] h2")?.textContent ?? null;
const overlay = () => screen.queryByTestId("busy-overlay");

describe("map exports from the root", () => {
  it.each([
    ["pdf", "Export as PDF"],
    ["pdfReport", "Export PDF Report"],
    ["png", "Export as PNG"],
    ["svg", "Export as SVG"],
  ] as const)("%s opens the options dialog titled %s", (kind, wanted) => {
    render(<Root />);
    act(() => open(kind));
    expect(title()).toBe(wanted);
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(title()).toBeNull();
  });

  it("shows the busy overlay from the confirm until the file is written, then writes the capture", async () => {
    let release!: () => void;
    capture.mockImplementation(() => new Promise((done) => (release = () => done({ dataUrl: PNG, width: 200, height: 100 }))));
    render(<Root />);
    act(() => open("png"));
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    expect(title()).toBeNull();
    expect(overlay()?.textContent).toContain("Processing export…");
    await waitFor(() => expect(capture).toHaveBeenCalled());
    release();
    await waitFor(() => expect(overlay()).toBeNull());
    expect(ports.writeFile.mock.calls.map(([path]) => path)).toEqual(["/home/u/Downloads/Case 12.png"]);
    expect(ports.alert).not.toHaveBeenCalled();
  });

  it("a failing write logs, shows the alert once and clears processing", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    ports.writeFile.mockRejectedValue(new Error("Failed to write /x: No space left on device"));
    render(<Root />);
    act(() => open("pdf"));
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    await waitFor(() => expect(ports.alert).toHaveBeenCalled());
    expect(ports.alert.mock.calls).toEqual([["Export failed. Please try again."]]);
    expect(errors.mock.calls.map(([tag]) => tag)).toContain("[export] failed");
    await waitFor(() => expect(overlay()).toBeNull());
    expect(useDialogStore.getState().exportBusy).toBe(false);
    expect(title()).toBeNull();
  });

  it("a cancelled save writes nothing, shows nothing and clears processing", async () => {
    ports.saveDialog.mockResolvedValue(null);
    render(<Root />);
    act(() => open("pdfReport"));
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    await waitFor(() => expect(ports.saveDialog).toHaveBeenCalled());
    await waitFor(() => expect(overlay()).toBeNull());
    expect(ports.writeFile).not.toHaveBeenCalled();
    expect(ports.alert).not.toHaveBeenCalled();
  });

  it("without the canvas says it is not ready, not that the export failed", async () => {
    render(<Root withCanvas={false} />);
    act(() => open("svg"));
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    await waitFor(() => expect(ports.alert).toHaveBeenCalled());
    expect(ports.alert.mock.calls).toEqual([["Canvas is not ready yet."]]);
    await waitFor(() => expect(overlay()).toBeNull());
  });

  it("the report runs in report mode and the next plain export is back in canvas mode", async () => {
    ports.saveDialog.mockResolvedValue("/r.pdf");
    render(<Root />);
    act(() => open("pdfReport"));
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    await waitFor(() => expect(ports.writeFile).toHaveBeenCalled());
    expect(ports.saveDialog.mock.calls[0][0].defaultPath).toBe("/home/u/Downloads/Case 12-report.pdf");
    await waitFor(() => expect(overlay()).toBeNull());
    act(() => open("pdf"));
    expect(title()).toBe("Export as PDF");
    expect(screen.queryByText("Report content")).toBeNull();
  });
});
