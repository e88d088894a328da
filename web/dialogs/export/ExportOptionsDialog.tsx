// Asks what a map export includes. It only hands the choice on: the root closes it, runs
// the export and says when it is processing. The choice is never kept past a closing.

import { useState } from "react";
import { Button, Dialog, DialogContent, DialogHeader, OptionCheckbox, Spinner } from "../../ui";
import { defaultExportOptions, type ExportMode, type ExportOptions } from "./exportOptions";
import type { ExportFormat } from "./fileNames";

export interface ExportOptionsDialogProps {
  open: boolean;
  format: ExportFormat | null;
  onOpenChange(open: boolean): void;
  onConfirm(options: ExportOptions): void;
  isProcessing?: boolean;
  mode?: ExportMode;
}

type OptionKey = keyof ExportOptions;

const PICTURE_OPTIONS: readonly [OptionKey, string][] = [
  ["labels", "Relationship labels"],
  ["icons", "File/Folder icons"],
  ["privilege", "Privilege shield"],
  ["critical", "Critical path scores"],
];

const REPORT_OPTIONS: readonly [OptionKey, string][] = [
  ["includeNotes", "Include notes (report)"],
  ["includeTags", "Include tags (report)"],
];

const TITLES: Record<ExportFormat, string> = { pdf: "Export as PDF", png: "Export as PNG", svg: "Export as SVG" };

export function ExportOptionsDialog({ open, format, ...props }: ExportOptionsDialogProps) {
  if (format === null) return null;
  return (
    <Dialog open={open} onOpenChange={props.onOpenChange}>
      <DialogContent className="sm:max-w-[420px]">
        {/* Mounted afresh at each opening and for each format, so the options start all on. */}
        <OptionsBody key={format} format={format} {...props} />
      </DialogContent>
    </Dialog>
  );
}

function OptionsBody({
  format,
  onOpenChange,
  onConfirm,
  isProcessing = false,
  mode = "canvas",
}: Omit<ExportOptionsDialogProps, "open"> & { format: ExportFormat }) {
  const [options, setOptions] = useState<ExportOptions>({ ...defaultExportOptions });
  const report = mode === "report";
  const row = ([key, label]: readonly [OptionKey, string]) => (
    <OptionCheckbox
      key={key}
      label={label}
      checked={options[key]}
      disabled={isProcessing}
      onChange={() => setOptions((current) => ({ ...current, [key]: !current[key] }))}
    />
  );
  return (
    <div data-testid="export-options-dialog">
      <DialogHeader
        title={report && format === "pdf" ? "Export PDF Report" : TITLES[format]}
        description={
          report ? "Choose what to include in the report and canvas." : "Choose what to include in the export."
        }
      />
      <div className="py-2">
        <div className="flex flex-col gap-3">{PICTURE_OPTIONS.map(row)}</div>
        {report ? (
          <div
            className={
              "mt-2 flex flex-col gap-2 rounded-md border border-border-color bg-bg-secondary p-2 " +
              "dark:border-white/10 dark:bg-white/5"
            }
          >
            <span className="text-xs uppercase text-text-secondary dark:text-[#64748b]">Report content</span>
            {REPORT_OPTIONS.map(row)}
          </div>
        ) : null}
      </div>
      {isProcessing ? (
        <div
          role="status"
          className="mt-2 flex items-center gap-2 rounded-md border border-border-color bg-bg-secondary px-3 py-2 text-sm"
        >
          <Spinner size="sm" />
          <span>Preparing export…</span>
        </div>
      ) : null}
      <div className="mt-2 flex justify-end gap-2">
        <Button variant="ghost" disabled={isProcessing} onClick={() => onOpenChange(false)}>
          Cancel
        </Button>
        <Button variant="primary" disabled={isProcessing} onClick={() => onConfirm(options)}>
          {isProcessing ? "Working…" : "Export"}
        </Button>
      </div>
    </div>
  );
}
