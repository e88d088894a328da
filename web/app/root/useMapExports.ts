// The root's state of a map export: which options dialog is open and the run after its
// confirm. Processing is the flag the project export shares; it is cleared after every
// outcome, so the busy overlay never outlives an export.

import { useCallback, useState, type RefObject } from "react";
import { prepareCapture, type CanvasViewHandle } from "../../canvas";
import type {
  ExportFormat,
  ExportMode,
  ExportOptions,
  ExportPorts,
  ExportSource,
} from "../../dialogs/export";
import { nextFrame, useLatest } from "../../ui";
import { useDialogStore } from "../stores/dialogStore";
import { useNodeStore } from "../stores/nodeStore";
import { currentProject } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { pageExportPorts } from "./exportPorts";

const loadMapExports = () => import("../../dialogs/export/mapExport");

export type MapExportKind = "pdf" | "pdfReport" | "png" | "svg";

const REQUESTS: Record<MapExportKind, { format: ExportFormat; mode: ExportMode }> = {
  pdf: { format: "pdf", mode: "canvas" },
  pdfReport: { format: "pdf", mode: "report" },
  png: { format: "png", mode: "canvas" },
  svg: { format: "svg", mode: "canvas" },
};

function currentSource(canvas: CanvasViewHandle | null): ExportSource {
  return {
    project: currentProject(),
    capture: canvas ? (options) => canvas.exportCanvas(options) : null,
    nodes: useNodeStore.getState().nodes,
    relationships: useRelationshipStore.getState().relationships,
  };
}

export function useMapExports(canvas: RefObject<CanvasViewHandle | null>, ports: ExportPorts = pageExportPorts) {
  const [open, setOpen] = useState(false);
  const [format, setFormat] = useState<ExportFormat | null>(null);
  const [mode, setMode] = useState<ExportMode>("canvas");
  const isProcessing = useDialogStore((state) => state.exportBusy);
  const latest = useLatest({ format, mode, ports });

  const openExport = useCallback((kind: MapExportKind) => {
    // The picture's workers start while the user chooses the options.
    prepareCapture();
    setMode(REQUESTS[kind].mode);
    setFormat(REQUESTS[kind].format);
    setOpen(true);
  }, []);

  const onOpenChange = useCallback((next: boolean) => {
    setOpen(next);
    if (next) return;
    setFormat(null);
    setMode("canvas");
    useDialogStore.getState().setExportBusy(false);
  }, []);

  const onConfirm = useCallback(
    async (options: ExportOptions) => {
      const { format: chosen, mode: running, ports: platform } = latest.current;
      if (chosen === null) return;
      const dialogs = useDialogStore.getState();
      dialogs.setExportBusy(true);
      setOpen(false);
      try {
        // The overlay is drawn before the capture holds the page.
        await nextFrame();
        const source = currentSource(canvas.current);
        // The exports' code (the PDF writer with it) loads with the first export.
        const exports = await loadMapExports();
        if (running === "report") await exports.exportReportPdf(options, source, platform);
        else await exports.exportCanvasFile(chosen, options, source, platform);
      } catch (error) {
        console.error("[export] failed", error);
        platform.alert((await loadMapExports()).EXPORT_ALERTS.failed);
      } finally {
        setFormat(null);
        setMode("canvas");
        dialogs.setExportBusy(false);
      }
    },
    [canvas, latest],
  );

  return {
    open: openExport,
    dialog: { open, format, mode, isProcessing, onOpenChange, onConfirm: (options: ExportOptions) => void onConfirm(options) },
  };
}
