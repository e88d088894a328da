// The preferences dialog as the root uses it, with its two row controls.

export { PreferencesDialog, type PreferencesDialogProps } from "./PreferencesDialog";
export { PreferenceToggle, type PreferenceToggleProps } from "./PreferenceToggle";
export { ThemeTile, type ThemeTileProps } from "./ThemeTile";
export { preferenceTabs, type PreferenceTab } from "./preferencesDialogState";
