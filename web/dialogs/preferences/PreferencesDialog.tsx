// The preferences dialog: five tabs over the application preferences and the manual
// update. It reads and writes the preference store itself; the tab shown and the update
// status outlive closing (see preferencesDialogState), the terms editor starts afresh
// with every opening and closing without losing a change still waiting to be written.

import { Dialog, DialogContent, DialogHeader, cn, focusRing } from "../../ui";
import { AppearanceTab } from "./AppearanceTab";
import { CanvasTab } from "./CanvasTab";
import { GeneralTab } from "./GeneralTab";
import { preferenceTabs, usePreferencesDialogState, type PreferenceTab } from "./preferencesDialogState";
import { PrivilegeTab } from "./PrivilegeTab";
import { UpdatesTab } from "./UpdatesTab";
import { useTermsEditor } from "./useTermsEditor";

export interface PreferencesDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
}

const tabId = (tab: PreferenceTab) => `preferences-tab-${tab.replace(/\s+/g, "-").toLowerCase()}`;

export function PreferencesDialog({ open, onOpenChange }: PreferencesDialogProps) {
  const selectedTab = usePreferencesDialogState((state) => state.selectedTab);
  const selectTab = usePreferencesDialogState((state) => state.selectTab);
  const terms = useTermsEditor(open);

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="w-[90vw] max-w-[72rem]">
        <DialogHeader title="Preferences" description="Defaults for new projects and canvas behavior." />
        <div className="flex min-h-[360px] gap-4" data-testid="preferences-dialog">
          <div role="tablist" aria-orientation="vertical" className="flex w-40 shrink-0 flex-col gap-1">
            {preferenceTabs.map((tab) => {
              const selected = tab === selectedTab;
              return (
                <button
                  key={tab}
                  type="button"
                  role="tab"
                  id={tabId(tab)}
                  data-testid={tabId(tab)}
                  aria-selected={selected}
                  onClick={() => selectTab(tab)}
                  className={cn(
                    "rounded-lg px-3 py-2 text-left text-sm font-medium",
                    selected
                      ? "bg-accent-primary/15 text-text-primary ring-1 ring-accent-primary"
                      : "bg-bg-primary text-text-secondary hover:bg-bg-tertiary",
                    focusRing,
                  )}
                >
                  {tab}
                </button>
              );
            })}
          </div>
          <div
            role="tabpanel"
            aria-labelledby={tabId(selectedTab)}
            className="min-w-0 flex-1 rounded-lg border border-border-color bg-bg-primary p-4"
          >
            {selectedTab === "Canvas" ? <CanvasTab /> : null}
            {selectedTab === "Appearance" ? <AppearanceTab /> : null}
            {selectedTab === "Privilege Shield" ? (
              <PrivilegeTab chips={terms.chips} status={terms.status} onChange={terms.change} />
            ) : null}
            {selectedTab === "General" ? <GeneralTab /> : null}
            {selectedTab === "Updates" ? <UpdatesTab /> : null}
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
