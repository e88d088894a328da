// What the page does once before its first render: the stored preferences (and with them
// the theme) and the platform's interface font.

import { applyPlatformFont } from "./preferences/theme";
import { usePreferencesStore } from "./stores/preferencesStore";

export function startPage(): void {
  applyPlatformFont();
  void usePreferencesStore.getState().loadPreferences();
}
