// One labelled value of the inspector's metadata. It shows what it is given, nothing more.

import { cn } from "../../ui";

export interface MetadataRowProps {
  label: string;
  value: string;
  /** A path or other machine text: small monospace that may break anywhere. */
  mono?: boolean;
}

export function MetadataRow({ label, value, mono = false }: MetadataRowProps) {
  return (
    <div className="flex items-start justify-between gap-3 py-1 text-sm">
      <span className="shrink-0 text-text-secondary">{label}</span>
      <span className={cn("min-w-0 text-right text-text-primary", mono && "break-all font-mono text-xs")}>{value}</span>
    </div>
  );
}
