// The "Updates" tab: auto-check on launch and the manual update with its status line.
// Changing auto-check decides the next launch only; it starts no check now.

import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { Button, Checkbox, Spinner } from "../../ui";
import { usePreferencesDialogState, type UpdateStatus } from "./preferencesDialogState";
import { logUnstored } from "./unstored";

function statusText(status: UpdateStatus, progress: number | null, error: string | null): string | null {
  switch (status) {
    case "downloading":
      return progress === null ? null : `Downloading… ${Math.round(progress)}%`;
    case "upToDate":
      return "You’re up to date.";
    case "updated":
      return "Update installed. Restarting…";
    case "error":
      return error ? `Update failed: ${error}` : null;
    default:
      return null;
  }
}

export function UpdatesTab() {
  const autoUpdate = usePreferencesStore((state) => state.autoUpdate);
  const status = usePreferencesDialogState((state) => state.updateStatus);
  const progress = usePreferencesDialogState((state) => state.downloadProgress);
  const error = usePreferencesDialogState((state) => state.updateError);
  const busy = status === "checking" || status === "downloading";
  const shown = statusText(status, progress, error);

  return (
    <div className="flex flex-col gap-4">
      <label className="flex cursor-pointer items-center justify-between gap-4 rounded-lg border border-border-color bg-bg-secondary px-3 py-2">
        <span className="flex flex-col gap-0.5">
          <span className="text-sm font-semibold text-text-primary">Auto-check on launch</span>
          <span className="text-xs text-text-secondary">Check for updates once when the app starts.</span>
        </span>
        <Checkbox
          checked={autoUpdate}
          onCheckedChange={(value) => logUnstored(usePreferencesStore.getState().setAutoUpdate(value))}
        />
      </label>
      <section
        aria-label="Manual update"
        className="flex flex-col gap-2 rounded-lg border border-border-color bg-bg-secondary p-3"
      >
        <h3 className="text-sm font-semibold text-text-primary">Manual update</h3>
        <p className="text-xs text-text-secondary">Check now for a new version and install if available.</p>
        <div>
          <Button
            data-testid="check-for-updates"
            className="min-w-[160px] gap-2"
            disabled={busy}
            onClick={() => void usePreferencesDialogState.getState().checkForUpdates()}
          >
            {busy ? (
              <>
                <Spinner size="sm" />
                {status === "checking" ? "Checking…" : "Downloading…"}
              </>
            ) : (
              "Check for updates"
            )}
          </Button>
        </div>
        {shown === null ? null : (
          <p
            data-testid="update-status"
            aria-live="polite"
            className={status === "error" ? "text-sm text-red-600 dark:text-red-400" : "text-sm text-text-secondary"}
          >
            {shown}
          </p>
        )}
      </section>
    </div>
  );
}
