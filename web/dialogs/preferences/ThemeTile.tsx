// One theme choice as a tile: its icon over its label. The active tile is ringed in the
// accent colour; the tile only reports the click.

import type { ReactNode } from "react";
import { cn, focusRing } from "../../ui";

export interface ThemeTileProps {
  active: boolean;
  onClick(): void;
  /** Drawn 24 pixels square. */
  icon: ReactNode;
  label: string;
}

export function ThemeTile({ active, onClick, icon, label }: ThemeTileProps) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={cn(
        "flex flex-1 flex-col items-center gap-2 rounded-lg border px-4 py-3 text-sm font-medium text-text-primary",
        "[&_svg]:h-6 [&_svg]:w-6",
        active
          ? "border-accent-primary bg-accent-primary/10 shadow-sm"
          : "border-border-color bg-bg-secondary hover:bg-bg-tertiary",
        focusRing,
      )}
    >
      {icon}
      <span>{label}</span>
    </button>
  );
}
