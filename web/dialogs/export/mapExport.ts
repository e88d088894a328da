// Runs one export of the map: capture, ask where to save, write. It reaches the canvas,
// the save dialog and the files only through what it is handed, and it never writes a
// file the user did not choose in the save dialog.

import type { FileNode, Relationship } from "@contract";
import type { ExportCanvasOptions, ExportCanvasResult } from "../../canvas";
import { buildCanvasPdf } from "./canvasPdf";
import { dataUrlToBytes } from "./dataUrl";
import type { ExportOptions } from "./exportOptions";
import { exportFileName, reportFileName, type ExportFormat } from "./fileNames";
import { buildProjectReportPdf } from "./projectReport";
import { loadReportFonts, type ReportFontData } from "./reportFonts";

export interface SaveDialogRequest {
  defaultPath: string;
  filters: { name: string; extensions: string[] }[];
}

/** The platform operations an export uses. */
export interface ExportPorts {
  downloadDir(): Promise<string>;
  join(folder: string, name: string): Promise<string>;
  /** The chosen path, or null when the user cancels. */
  saveDialog(request: SaveDialogRequest): Promise<string | null>;
  writeFile(path: string, bytes: Uint8Array): Promise<unknown>;
  writeTextFile(path: string, text: string): Promise<unknown>;
  alert(text: string): void;
}

/** What is exported: the current project (or none) and the map's capture (or none yet). */
export interface ExportSource {
  project: { name: string; description: string | null } | null;
  capture: ((options: ExportCanvasOptions) => Promise<ExportCanvasResult>) | null;
  nodes: readonly FileNode[];
  relationships: readonly Relationship[];
}

export const EXPORT_ALERTS = {
  noProject: "No project selected.",
  canvasNotReady: "Canvas is not ready yet.",
  failed: "Export failed. Please try again.",
} as const;

const PADDING = 60;

function captureOptions(options: ExportOptions, format: "png" | "svg", scale: number): ExportCanvasOptions {
  return {
    format,
    includeGrid: false,
    includeIcons: options.icons,
    includeLabels: options.labels,
    includePrivilege: options.privilege,
    includeCriticalScores: options.critical,
    scale,
    padding: PADDING,
  };
}

/** Asks where to save, suggesting the Downloads folder; null when the user cancels. */
async function chooseTarget(ports: ExportPorts, fileName: string, format: ExportFormat): Promise<string | null> {
  const folder = await ports.downloadDir();
  const defaultPath = folder ? await ports.join(folder, fileName) : fileName;
  return ports.saveDialog({ defaultPath, filters: [{ name: format.toUpperCase(), extensions: [format] }] });
}

/** Resolves when the file is written or the user cancelled; rejects on any failure. */
export async function exportCanvasFile(
  format: ExportFormat,
  options: ExportOptions,
  source: ExportSource,
  ports: ExportPorts,
): Promise<void> {
  if (!source.project) return ports.alert(EXPORT_ALERTS.noProject);
  if (!source.capture) return ports.alert(EXPORT_ALERTS.canvasNotReady);
  const picture = await source.capture(
    captureOptions(options, format === "svg" ? "svg" : "png", format === "svg" ? 1 : 2),
  );
  const target = await chooseTarget(ports, exportFileName(source.project.name, format), format);
  if (target === null) return;
  if (format === "svg") await ports.writeTextFile(target, picture.dataUrl);
  else if (format === "pdf") await ports.writeFile(target, buildCanvasPdf(picture.dataUrl, picture.width, picture.height));
  else await ports.writeFile(target, picture.pngBytes ?? dataUrlToBytes(picture.dataUrl));
}

/** The report of the current project; resolves when written or cancelled, rejects on failure. */
export async function exportReportPdf(
  options: ExportOptions,
  source: ExportSource,
  ports: ExportPorts,
  fonts: () => Promise<ReportFontData> = loadReportFonts,
): Promise<void> {
  if (!source.project || !source.capture) return ports.alert(EXPORT_ALERTS.canvasNotReady);
  const picture = await source.capture(captureOptions(options, "png", 2));
  const target = await chooseTarget(ports, reportFileName(source.project.name), "pdf");
  if (target === null) return;
  const fontData = await fonts();
  const bytes = buildProjectReportPdf({
    projectName: source.project.name,
    projectDescription: source.project.description ?? "",
    canvasImage: picture.dataUrl,
    canvasWidth: picture.width,
    canvasHeight: picture.height,
    nodes: source.nodes,
    relationships: source.relationships,
    includeNotes: options.includeNotes,
    includeTags: options.includeTags,
  }, fontData);
  await ports.writeFile(target, bytes);
}
