// Asks what the project file includes. It only hands the choice on: the root saves the
// file, and holds the dialog's open state and the processing flag.

import { useState } from "react";
import { Button, Dialog, DialogContent, DialogHeader, OptionToggle, Spinner } from "../../ui";
import { defaultBundleOptions, type BundleOptions } from "./bundleOptions";

export interface ExportProjectDialogProps {
  open: boolean;
  isProcessing?: boolean;
  onOpenChange(open: boolean): void;
  onConfirm(options: BundleOptions): void;
}

const ROWS: ReadonlyArray<{ key: keyof BundleOptions; label: string; description: string }> = [
  { key: "includeLabels", label: "Relationship labels", description: "Include edge labels/types." },
  { key: "includeTags", label: "Tags", description: "Include node tags." },
  { key: "includeNotes", label: "Notes", description: "Include project and node notes." },
];

export function ExportProjectDialog({ open, isProcessing = false, onOpenChange, onConfirm }: ExportProjectDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      {/* Mounted afresh at every opening, so the options start from the defaults each time. */}
      {open ? <ExportProjectBody isProcessing={isProcessing} onOpenChange={onOpenChange} onConfirm={onConfirm} /> : null}
    </Dialog>
  );
}

function ExportProjectBody({ isProcessing, onOpenChange, onConfirm }: Omit<Required<ExportProjectDialogProps>, "open">) {
  const [options, setOptions] = useState<BundleOptions>({ ...defaultBundleOptions });
  return (
    <DialogContent className="sm:max-w-[460px]">
      <DialogHeader
        title="Export Project"
        description="Export the canvas layout and all linked files/folders into a sharable Corvanta package."
      />
      <div className="flex flex-col gap-3 py-2">
        {ROWS.map((row) => (
          <OptionToggle
            key={row.key}
            label={row.label}
            description={row.description}
            checked={options[row.key]}
            disabled={isProcessing}
            onChange={() => setOptions((current) => ({ ...current, [row.key]: !current[row.key] }))}
          />
        ))}
        <div className="rounded-md border border-border-color bg-bg-secondary p-3 text-xs text-text-secondary dark:border-white/10 dark:bg-white/5 dark:text-[#94a3b8]">
          All files and folders referenced in this project are included automatically. Critical path and privilege
          shield data are calculated at view time and are not stored in the export.
        </div>
      </div>
      {isProcessing ? (
        <div className="mt-2 flex items-center gap-2 rounded-md border border-border-color bg-bg-secondary px-3 py-2 text-sm">
          <Spinner size="sm" />
          <span>Preparing export…</span>
        </div>
      ) : null}
      <div className="flex justify-end gap-2 pt-2">
        <Button variant="ghost" disabled={isProcessing} onClick={() => onOpenChange(false)}>
          Cancel
        </Button>
        <Button disabled={isProcessing} onClick={() => onConfirm(options)}>
          {isProcessing ? "Working…" : "Export Project"}
        </Button>
      </div>
    </DialogContent>
  );
}
