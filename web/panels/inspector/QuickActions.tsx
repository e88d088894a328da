// The shown node's quick actions: open it, reveal it, highlight its relationships. Each
// only calls its handler.

import { Button, cn } from "../../ui";

export interface QuickActionsProps {
  highlightActive: boolean;
  onOpen(): void;
  onReveal(): void;
  onToggleHighlight(): void;
}

export function QuickActions({ highlightActive, onOpen, onReveal, onToggleHighlight }: QuickActionsProps) {
  return (
    <section className="space-y-2 rounded-xl border border-border-color bg-bg-primary p-3 dark:border-white/10 dark:bg-white/5">
      <h3 className="text-xs font-semibold uppercase tracking-wide text-text-secondary">Quick Actions</h3>
      <Button size="sm" onClick={onOpen} className="w-full">
        Open File
      </Button>
      <Button size="sm" variant="outline" onClick={onReveal} className="w-full">
        Reveal in Finder/Explorer
      </Button>
      <Button
        size="sm"
        variant="outline"
        aria-pressed={highlightActive}
        onClick={onToggleHighlight}
        className={cn(
          "w-full",
          highlightActive &&
            "border-transparent bg-[#fbbf24]/80 text-[#0f172a] hover:bg-[#fbbf24]/80 dark:border-transparent dark:bg-[#fbbf24]/80 dark:text-[#0f172a] dark:hover:bg-[#fbbf24]/80",
        )}
      >
        Highlight Relationships
      </Button>
    </section>
  );
}
