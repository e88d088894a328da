// The ten application preferences: their keys in the preferences table and defaults.
// Names and values only; it never reads or writes a stored preference.

export const PREF_KEYS = {
  GRID: "grid_default",
  ALIGN: "align_default",
  SNAP: "snap_default",
  THEME: "theme",
  ARROW: "arrow_thickness",
  ARROW_LABEL: "arrow_label_font",
  PRIV_PATH: "privilege_path_default",
  PRIV_TAGS: "privilege_tags_default",
  PRIV_TERMS: "privilege_terms",
  AUTO_UPDATE: "auto_update_on_launch",
} as const;

export type PreferenceKey = (typeof PREF_KEYS)[keyof typeof PREF_KEYS];

/** "light", "dark" or "system"; any other stored text is kept and shows the light palette. */
export type ThemeSetting = string;
export type EffectiveTheme = "light" | "dark";

export const DEFAULT_PRIVILEGE_TERMS: readonly string[] = [
  "privileged",
  "confidential",
  "draft",
  "attorney",
  "counsel",
  "legal",
  "work product",
  "internal",
  "do not distribute",
];

export const LABEL_FONT_SIZES: readonly number[] = [10, 12, 14, 16, 18];
export const ARROW_THICKNESS_MIN = 1;
export const ARROW_THICKNESS_MAX = 5;

export interface Preferences {
  gridDefault: boolean;
  alignDefault: boolean;
  snapDefault: boolean;
  theme: ThemeSetting;
  arrowThickness: number;
  arrowLabelFontSize: number;
  privilegePathDefault: boolean;
  privilegeTagsDefault: boolean;
  privilegeTerms: string[];
  autoUpdate: boolean;
}

export const DEFAULT_PREFERENCES: Readonly<Preferences> = {
  gridDefault: true,
  alignDefault: true,
  snapDefault: false,
  theme: "light",
  arrowThickness: 2,
  arrowLabelFontSize: 12,
  privilegePathDefault: true,
  privilegeTagsDefault: true,
  privilegeTerms: [...DEFAULT_PRIVILEGE_TERMS],
  autoUpdate: true,
};

/** Store field of each key, in the order of the preferences table. */
export const PREFERENCE_FIELDS: ReadonlyArray<readonly [PreferenceKey, keyof Preferences]> = [
  [PREF_KEYS.GRID, "gridDefault"],
  [PREF_KEYS.ALIGN, "alignDefault"],
  [PREF_KEYS.SNAP, "snapDefault"],
  [PREF_KEYS.THEME, "theme"],
  [PREF_KEYS.ARROW, "arrowThickness"],
  [PREF_KEYS.ARROW_LABEL, "arrowLabelFontSize"],
  [PREF_KEYS.PRIV_PATH, "privilegePathDefault"],
  [PREF_KEYS.PRIV_TAGS, "privilegeTagsDefault"],
  [PREF_KEYS.PRIV_TERMS, "privilegeTerms"],
  [PREF_KEYS.AUTO_UPDATE, "autoUpdate"],
];
