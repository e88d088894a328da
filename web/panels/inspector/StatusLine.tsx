// The line under an autosaved field: "Saving...", "Saved" or nothing.

import { STATUS_TEXT, type SaveStatus } from "./useFieldSave";

export function StatusLine({ status, testId }: { status: SaveStatus; testId?: string }) {
  return (
    <p data-testid={testId} className="mt-1 h-4 text-xs text-text-secondary" aria-live="polite">
      {STATUS_TEXT[status]}
    </p>
  );
}
