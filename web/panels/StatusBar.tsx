// The bar under the map: preferences, the counts, the selection and the last action. It
// shows what it is given and never reaches into a store.

import { memo } from "react";

export interface StatusBarProps {
  nodeCount: number;
  relationshipCount: number;
  selectedCount: number;
  lastAction: string | null;
  onOpenPreferences?(): void;
}

export const StatusBar = memo(function StatusBar(props: StatusBarProps) {
  const { nodeCount, relationshipCount, selectedCount, lastAction, onOpenPreferences } = props;
  return (
    <footer
      data-testid="status-bar"
      className="flex h-10 w-full shrink-0 items-center gap-4 rounded-xl border border-border-color bg-panel px-4 py-2 text-sm text-text-secondary"
    >
      <button
        type="button"
        data-testid="status-preferences"
        onClick={onOpenPreferences}
        className="rounded-full border border-border-color px-3 py-0.5 text-text-primary hover:bg-bg-tertiary dark:border-white/10 dark:hover:bg-white/10"
      >
        ⚙️ Preferences
      </button>
      <span data-testid="status-counts">
        {nodeCount} nodes, {relationshipCount} relationships
      </span>
      {selectedCount > 0 ? (
        <span data-testid="status-selected" className="text-[#38bdf8]">
          {selectedCount} selected
        </span>
      ) : null}
      {lastAction ? (
        <span data-testid="status-last-action" className="ml-4 border-l border-white/10 pl-4 text-xs text-[#94a3b8]">
          {lastAction}
        </span>
      ) : null}
    </footer>
  );
});
