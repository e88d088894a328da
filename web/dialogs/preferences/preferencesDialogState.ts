// What the preferences dialog keeps for as long as the page lives: the tab shown, whether
// the reset confirmation is up, and the manual update's status. Closing the dialog never
// clears it, and a manual update goes on (and reports here) while the dialog is closed.

import { create } from "zustand";
import { progressOf, updateErrorText, updateOperations } from "../../app/root/updates";

export const preferenceTabs = ["Canvas", "Appearance", "Privilege Shield", "General", "Updates"] as const;
export type PreferenceTab = (typeof preferenceTabs)[number];

export type UpdateStatus = "idle" | "checking" | "upToDate" | "downloading" | "updated" | "error";

export interface PreferencesDialogState {
  selectedTab: PreferenceTab;
  resetOpen: boolean;
  updateStatus: UpdateStatus;
  updateError: string | null;
  downloadProgress: number | null;
  selectTab(tab: PreferenceTab): void;
  setResetOpen(open: boolean): void;
  /** Checks, installs a newer release and relaunches; nothing while one is checking or downloading. */
  checkForUpdates(): Promise<void>;
}

export const usePreferencesDialogState = create<PreferencesDialogState>()((set, get) => ({
  selectedTab: "Canvas",
  resetOpen: false,
  updateStatus: "idle",
  updateError: null,
  downloadProgress: null,

  selectTab: (selectedTab) => set({ selectedTab }),
  setResetOpen: (resetOpen) => set({ resetOpen }),

  async checkForUpdates() {
    const { updateStatus } = get();
    if (updateStatus === "checking" || updateStatus === "downloading") return;
    set({ updateStatus: "checking", updateError: null, downloadProgress: null });
    try {
      if (!(await updateOperations.check())) {
        set({ updateStatus: "upToDate" });
        return;
      }
      set({ updateStatus: "downloading" });
      await updateOperations.downloadAndInstall((event) => {
        const progress = progressOf(event);
        if (progress !== null) set({ downloadProgress: progress });
      });
      set({ updateStatus: "updated" });
      await updateOperations.relaunch();
    } catch (error) {
      console.error("[update] manual update failed", error);
      set({ updateStatus: "error", updateError: updateErrorText(error) });
    }
  },
}));
