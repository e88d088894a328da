// The "General" tab: the reset of every preference, asked through a confirmation that stays
// open (its buttons enabled again) when the reset fails.

import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { Button, ConfirmDialog } from "../../ui";
import { usePreferencesDialogState } from "./preferencesDialogState";

async function resetAll(): Promise<void> {
  try {
    await usePreferencesStore.getState().resetPreferences();
  } catch (error) {
    console.error("[preferences] reset failed", error);
    throw error;
  }
}

export function GeneralTab() {
  const resetOpen = usePreferencesDialogState((state) => state.resetOpen);
  const setResetOpen = usePreferencesDialogState((state) => state.setResetOpen);
  return (
    <div className="flex flex-col items-start gap-3">
      <p className="text-sm text-text-secondary">Manage global defaults.</p>
      <Button variant="outline" onClick={() => setResetOpen(true)}>
        Reset all preferences
      </Button>
      <ConfirmDialog
        open={resetOpen}
        onOpenChange={setResetOpen}
        title="Reset preferences"
        description="This will restore all preferences to their defaults."
        confirmText="Reset"
        onConfirm={resetAll}
      />
    </div>
  );
}
