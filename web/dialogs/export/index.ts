// The map exports as the root uses them: the options dialog, the two exports and the
// file-name rule that the project file shares. Layout and capture details stay inside.

export { ExportOptionsDialog, type ExportOptionsDialogProps } from "./ExportOptionsDialog";
export { defaultExportOptions, type ExportMode, type ExportOptions } from "./exportOptions";
export { exportFileName, reportFileName, replaceUnsafeNameCharacters, type ExportFormat } from "./fileNames";
export { dataUrlToBytes } from "./dataUrl";
export { buildCanvasPdf } from "./canvasPdf";
export { buildProjectReportPdf, type ProjectReportInput } from "./projectReport";
export {
  EXPORT_ALERTS,
  exportCanvasFile,
  exportReportPdf,
  type ExportPorts,
  type ExportSource,
  type SaveDialogRequest,
} from "./mapExport";
