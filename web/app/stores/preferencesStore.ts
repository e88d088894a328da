// The page's copy of the ten application preferences, read and written through the
// "get_app_preference" and "set_app_preference" commands.

import { create } from "zustand";
import { commands } from "../commands";
import {
  DEFAULT_PREFERENCES,
  PREF_KEYS,
  PREFERENCE_FIELDS,
  type EffectiveTheme,
  type PreferenceKey,
  type Preferences,
} from "../preferences/keys";
import { resolveTheme, showTheme, watchSystemScheme } from "../preferences/theme";
import {
  clampArrowThickness,
  nearestLabelFontSize,
  parsePreferences,
  serializePreferences,
  serializeTerms,
} from "../preferences/values";
import { dedupeCaseInsensitive } from "../text";

export interface PreferencesState extends Preferences {
  effectiveTheme: EffectiveTheme;
  isLoading: boolean;
  loadPreferences(): Promise<void>;
  setGridDefault(value: boolean): Promise<void>;
  setAlignDefault(value: boolean): Promise<void>;
  setSnapDefault(value: boolean): Promise<void>;
  setTheme(theme: string): Promise<void>;
  setArrowThickness(value: number): Promise<void>;
  setArrowLabelFontSize(value: number): Promise<void>;
  setPrivilegePathDefault(value: boolean): Promise<void>;
  setPrivilegeTagsDefault(value: boolean): Promise<void>;
  setPrivilegeTerms(terms: string[]): Promise<void>;
  setAutoUpdate(value: boolean): Promise<void>;
  resetPreferences(): Promise<void>;
}

function writePreference(key: PreferenceKey, value: string): Promise<void> {
  return commands.setAppPreference({ key, value }).then(() => undefined);
}

function defaults(): Preferences {
  return { ...DEFAULT_PREFERENCES, privilegeTerms: [...DEFAULT_PREFERENCES.privilegeTerms] };
}

export const usePreferencesStore = create<PreferencesState>()((set) => {
  const setBoolean = (key: PreferenceKey, field: keyof Preferences) => async (value: boolean) => {
    set({ [field]: value } as Partial<PreferencesState>);
    await writePreference(key, value ? "true" : "false");
  };

  return {
    ...defaults(),
    effectiveTheme: "light",
    isLoading: true,

    async loadPreferences() {
      set({ isLoading: true });
      let loaded: Preferences;
      try {
        const answers = await Promise.all(
          PREFERENCE_FIELDS.map(([key]) => commands.getAppPreference({ key })),
        );
        const stored = Object.fromEntries(
          PREFERENCE_FIELDS.map(([key], index) => [key, answers[index] ?? null]),
        ) as Record<PreferenceKey, string | null>;
        loaded = parsePreferences(stored);
      } catch (error) {
        console.error("Failed to load preferences", error);
        set({ isLoading: false });
        return;
      }
      set({ ...loaded, isLoading: false });
      applyTheme(loaded.theme);
    },

    setGridDefault: setBoolean(PREF_KEYS.GRID, "gridDefault"),
    setAlignDefault: setBoolean(PREF_KEYS.ALIGN, "alignDefault"),
    setSnapDefault: setBoolean(PREF_KEYS.SNAP, "snapDefault"),
    setPrivilegePathDefault: setBoolean(PREF_KEYS.PRIV_PATH, "privilegePathDefault"),
    setPrivilegeTagsDefault: setBoolean(PREF_KEYS.PRIV_TAGS, "privilegeTagsDefault"),
    setAutoUpdate: setBoolean(PREF_KEYS.AUTO_UPDATE, "autoUpdate"),

    async setTheme(theme) {
      set({ theme });
      applyTheme(theme);
      await writePreference(PREF_KEYS.THEME, theme);
    },

    async setArrowThickness(value) {
      const thickness = clampArrowThickness(value);
      set({ arrowThickness: thickness });
      await writePreference(PREF_KEYS.ARROW, String(thickness));
    },

    async setArrowLabelFontSize(value) {
      const size = nearestLabelFontSize(value);
      set({ arrowLabelFontSize: size });
      await writePreference(PREF_KEYS.ARROW_LABEL, String(size));
    },

    async setPrivilegeTerms(terms) {
      const unique = dedupeCaseInsensitive(terms);
      set({ privilegeTerms: unique });
      await writePreference(PREF_KEYS.PRIV_TERMS, serializeTerms(unique));
    },

    async resetPreferences() {
      const fresh = defaults();
      set({ ...fresh, effectiveTheme: "light" });
      applyTheme(fresh.theme);
      const results = await Promise.allSettled(
        serializePreferences(fresh).map(([key, value]) => writePreference(key, value)),
      );
      const failure = results.find((result): result is PromiseRejectedResult => result.status === "rejected");
      if (failure) throw failure.reason;
    },
  };
});

/** Shows the given theme ("system" resolved now) and records what is shown. */
export function applyTheme(theme: string): void {
  const resolved = resolveTheme(theme);
  showTheme(resolved);
  usePreferencesStore.setState({ effectiveTheme: resolved });
}

// Lives as long as the page: follows the operating system only while the setting is "system".
watchSystemScheme((dark) => {
  if (usePreferencesStore.getState().theme !== "system") return;
  const resolved: EffectiveTheme = dark ? "dark" : "light";
  showTheme(resolved);
  usePreferencesStore.setState({ effectiveTheme: resolved });
});
