// The root's side of the project file: the export dialog's open state and props, and the
// import request. A second import while one runs is ignored; the save and the import
// report their own failures, so nothing escapes from here.

import { useCallback, useMemo, useRef, useState } from "react";
import type { BundleOptions, ExportProjectDialogProps } from "../../dialogs/project-file";
// From their own modules: the dialog's code loads with its first opening.
import { importProjectBundle } from "../../dialogs/project-file/importProjectBundle";
import { saveProjectBundle } from "../../dialogs/project-file/saveProjectBundle";
import { useDialogStore } from "../stores/dialogStore";
import { importBundlePorts, saveBundlePorts } from "./projectBundlePorts";

export interface ProjectBundleBindings {
  openExport(): void;
  startImport(): void;
  dialog: ExportProjectDialogProps;
}

export function useProjectBundle(): ProjectBundleBindings {
  const [open, setOpen] = useState(false);
  const isProcessing = useDialogStore((state) => state.exportBusy);
  const importing = useRef(false);

  const openExport = useCallback(() => setOpen(true), []);
  const onConfirm = useCallback((options: BundleOptions) => {
    saveProjectBundle(saveBundlePorts(() => setOpen(false)), options).catch(() => undefined);
  }, []);
  const startImport = useCallback(() => {
    if (importing.current || useDialogStore.getState().importBusy) return;
    importing.current = true;
    importProjectBundle(importBundlePorts())
      .catch(() => undefined)
      .finally(() => {
        importing.current = false;
      });
  }, []);

  return useMemo(
    () => ({ openExport, startImport, dialog: { open, isProcessing, onOpenChange: setOpen, onConfirm } }),
    [open, isProcessing, openExport, startImport, onConfirm],
  );
}
