import { describe, expect, it, vi } from "vitest";
import type { ExportCanvasOptions } from "../../canvas";
import { defaultExportOptions, type ExportOptions } from "./exportOptions";
import { EXPORT_ALERTS, exportCanvasFile, exportReportPdf, type ExportPorts, type ExportSource, type SaveDialogRequest } from "./mapExport";
import { ONE_PIXEL_PNG, pdfMediaBoxes, testReportFonts } from "./testPdf";

const SVG = `<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><image href="${ONE_PIXEL_PNG}"/></svg>`;

function fakes({ downloads = "/home/u/Downloads", chosen = "/chosen/file" as string | null } = {}) {
  const ports = {
    downloadDir: vi.fn(async () => downloads),
    join: vi.fn(async (folder: string, name: string) => `${folder}/${name}`),
    saveDialog: vi.fn(async (_request: SaveDialogRequest) => chosen),
    writeFile: vi.fn(async () => null),
    writeTextFile: vi.fn(async () => null),
    alert: vi.fn(),
  } satisfies ExportPorts;
  const capture = vi.fn(async (options: ExportCanvasOptions) => ({
    dataUrl: options.format === "svg" ? SVG : ONE_PIXEL_PNG,
    width: 1000,
    height: 600,
  }));
  const source: ExportSource = { project: { name: "Case 12", description: "About" }, capture, nodes: [], relationships: [] };
  return { ports, capture, source };
}

const picture = { labels: false, icons: true, privilege: false, critical: true, includeNotes: true, includeTags: true };

describe("exporting the map as a file", () => {
  it.each([
    { format: "png", scale: 2, captured: "png", name: "Case 12.png", filter: { name: "PNG", extensions: ["png"] } },
    { format: "svg", scale: 1, captured: "svg", name: "Case 12.svg", filter: { name: "SVG", extensions: ["svg"] } },
    { format: "pdf", scale: 2, captured: "png", name: "Case 12.pdf", filter: { name: "PDF", extensions: ["pdf"] } },
  ] as const)("$format: captures at scale $scale without the grid and suggests $name", async ({ format, scale, captured, name, filter }) => {
    const { ports, capture, source } = fakes();
    await exportCanvasFile(format, picture, source, ports);
    expect(capture.mock.calls).toEqual([[{
      format: captured, includeGrid: false, includeIcons: true, includeLabels: false, includePrivilege: false,
      includeCriticalScores: true, scale, padding: 60,
    }]]);
    expect(ports.saveDialog.mock.calls).toEqual([[{ defaultPath: `/home/u/Downloads/${name}`, filters: [filter] }]]);
    expect(ports.alert).not.toHaveBeenCalled();
  });

  it("writes a PNG capture's bytes as they are, without making its data URL", async () => {
    const { ports, source } = fakes();
    const bytes = new Uint8Array([0x89, 0x50, 0x4e, 0x47]);
    const picture = {
      width: 10,
      height: 10,
      pngBytes: bytes,
      get dataUrl(): string {
        throw new Error("the data URL was made");
      },
    };
    await exportCanvasFile("png", defaultExportOptions, { ...source, capture: async () => picture }, ports);
    expect(ports.writeFile.mock.calls).toEqual([["/chosen/file", bytes]]);
  });

  it("writes the PNG's own bytes, the SVG's text and a PDF of the capture plus 48 pt", async () => {
    const png = fakes();
    await exportCanvasFile("png", defaultExportOptions, png.source, png.ports);
    const [[pngPath, pngBytes]] = png.ports.writeFile.mock.calls as unknown as [string, Uint8Array][];
    expect(pngPath).toBe("/chosen/file");
    expect([...pngBytes]).toEqual([...atob(ONE_PIXEL_PNG.split(",")[1])].map((c) => c.charCodeAt(0)));
    expect([...pngBytes.slice(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

    const svg = fakes();
    await exportCanvasFile("svg", defaultExportOptions, svg.source, svg.ports);
    expect(svg.ports.writeTextFile.mock.calls).toEqual([["/chosen/file", SVG]]);
    expect(svg.ports.writeFile).not.toHaveBeenCalled();

    const pdf = fakes();
    await exportCanvasFile("pdf", defaultExportOptions, pdf.source, pdf.ports);
    const [[, pdfBytes]] = pdf.ports.writeFile.mock.calls as unknown as [string, Uint8Array][];
    expect(pdfMediaBoxes(pdfBytes)).toEqual([[1048, 648]]);
  });

  it.each([
    { case: "a name with a slash", name: "Q1/Plan", downloads: "/home/u/Downloads", path: "/home/u/Downloads/Q1_Plan.png" },
    { case: "an empty name", name: "", downloads: "/home/u/Downloads", path: "/home/u/Downloads/canvas.png" },
    { case: "no Downloads folder", name: "Case 12", downloads: "", path: "Case 12.png" },
  ])("suggests the right path for $case", async ({ name, downloads, path }) => {
    const { ports, source } = fakes({ downloads });
    await exportCanvasFile("png", defaultExportOptions, { ...source, project: { name, description: null } }, ports);
    expect(ports.saveDialog.mock.calls[0][0].defaultPath).toBe(path);
    if (!downloads) expect(ports.join).not.toHaveBeenCalled();
  });

  it.each(["png", "svg", "pdf"] as const)("writes nothing and shows nothing when the %s save is cancelled", async (format) => {
    const { ports, source } = fakes({ chosen: null });
    await exportCanvasFile(format, defaultExportOptions, source, ports);
    expect(ports.writeFile).not.toHaveBeenCalled();
    expect(ports.writeTextFile).not.toHaveBeenCalled();
    expect(ports.alert).not.toHaveBeenCalled();
  });

  it.each([
    { case: "no project", change: { project: null }, alert: EXPORT_ALERTS.noProject },
    { case: "no canvas", change: { capture: null }, alert: EXPORT_ALERTS.canvasNotReady },
  ])("with $case alerts and neither captures nor asks", async ({ change, alert }) => {
    const { ports, capture, source } = fakes();
    await exportCanvasFile("png", defaultExportOptions, { ...source, ...change }, ports);
    expect(ports.alert.mock.calls).toEqual([[alert]]);
    expect(capture).not.toHaveBeenCalled();
    expect(ports.saveDialog).not.toHaveBeenCalled();
  });

  it.each([
    { step: "the capture", break: (f: ReturnType<typeof fakes>) => f.capture.mockRejectedValue(new Error("no")) },
    { step: "the Downloads folder", break: (f: ReturnType<typeof fakes>) => f.ports.downloadDir.mockRejectedValue(new Error("no")) },
    { step: "the write", break: (f: ReturnType<typeof fakes>) => f.ports.writeFile.mockRejectedValue(new Error("disk full")) },
  ])("fails when $step fails, and alerts nothing itself", async (row) => {
    const f = fakes();
    row.break(f);
    await expect(exportCanvasFile("png", defaultExportOptions, f.source, f.ports)).rejects.toThrow();
    expect(f.ports.alert).not.toHaveBeenCalled();
  });
});

describe("exporting the report", () => {
  const options: ExportOptions = { ...picture, includeNotes: false };

  it("captures a PNG at scale 2, suggests the report's name and writes a PDF", async () => {
    const { ports, capture, source } = fakes();
    await exportReportPdf(options, source, ports, testReportFonts);
    expect(capture.mock.calls[0][0]).toMatchObject({ format: "png", includeGrid: false, scale: 2, padding: 60, includeLabels: false });
    expect(ports.saveDialog.mock.calls).toEqual([
      [{ defaultPath: "/home/u/Downloads/Case 12-report.pdf", filters: [{ name: "PDF", extensions: ["pdf"] }] }],
    ]);
    const [[path, bytes]] = ports.writeFile.mock.calls as unknown as [string, Uint8Array][];
    expect(path).toBe("/chosen/file");
    expect(pdfMediaBoxes(bytes)).toHaveLength(3);
  });

  it.each([{ project: null }, { capture: null }])("alerts that the canvas is not ready for %o", async (change) => {
    const { ports, capture, source } = fakes();
    await exportReportPdf(options, { ...source, ...change }, ports);
    expect(ports.alert.mock.calls).toEqual([[EXPORT_ALERTS.canvasNotReady]]);
    expect(capture).not.toHaveBeenCalled();
  });

  it("writes nothing when the save is cancelled", async () => {
    const { ports, source } = fakes({ chosen: null });
    const fonts = vi.fn(testReportFonts);
    await exportReportPdf(options, source, ports, fonts);
    expect(fonts).not.toHaveBeenCalled();
    expect(ports.writeFile).not.toHaveBeenCalled();
    expect(ports.alert).not.toHaveBeenCalled();
  });
});
