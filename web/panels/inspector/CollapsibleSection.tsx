// A card of the inspector whose header folds it. The owner keeps the open flag, so a fold
// outlives the node shown inside; the section keeps no state of its own.

import { ChevronDown, ChevronRight } from "lucide-react";
import type { ReactNode } from "react";

export interface CollapsibleSectionProps {
  title: string;
  open: boolean;
  onToggle(): void;
  children: ReactNode;
}

export function CollapsibleSection({ title, open, onToggle, children }: CollapsibleSectionProps) {
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
    <section className="rounded-xl border border-border-color bg-bg-primary dark:border-white/10 dark:bg-white/5">
      <button
        type="button"
        onClick={onToggle}
        aria-expanded={open}
        className="flex w-full items-center justify-between px-3 py-2 text-sm font-semibold text-text-primary"
      >
        <span>{title}</span>
        <Chevron className="h-4 w-4 text-text-secondary" aria-hidden="true" />
      </button>
      {open ? <div className="px-3 pb-3">{children}</div> : null}
    </section>
  );
}
