// Stored preference texts to typed values and back. Booleans are true only for exactly
// "true"; numbers are decimal text; lists are joined by ","; a missing value is the default.
// Plain conversions: it never reads or writes the preferences table itself.

import { dedupeCaseInsensitive } from "../text";
import {
  ARROW_THICKNESS_MAX,
  ARROW_THICKNESS_MIN,
  DEFAULT_PREFERENCES,
  DEFAULT_PRIVILEGE_TERMS,
  LABEL_FONT_SIZES,
  type Preferences,
  type PreferenceKey,
  PREFERENCE_FIELDS,
} from "./keys";

type Stored = string | null;

export function parseBooleanPreference(stored: Stored, fallback: boolean): boolean {
  if (stored === null || stored === "") return fallback;
  return stored === "true";
}

export function parseThemePreference(stored: Stored): string {
  return stored === null || stored === "" ? DEFAULT_PREFERENCES.theme : stored;
}

export function clampArrowThickness(value: number): number {
  return Math.min(ARROW_THICKNESS_MAX, Math.max(ARROW_THICKNESS_MIN, value));
}

/** An empty text reads as 0 (and so clamps to 1); text that is no number gives the default. */
export function parseArrowThickness(stored: Stored): number {
  if (stored === null) return DEFAULT_PREFERENCES.arrowThickness;
  const value = Number(stored);
  return Number.isFinite(value) ? clampArrowThickness(value) : DEFAULT_PREFERENCES.arrowThickness;
}

/** A load takes only an exact offered size; it never moves a value to the nearest one. */
export function parseLabelFontSize(stored: Stored): number {
  if (stored === null) return DEFAULT_PREFERENCES.arrowLabelFontSize;
  const value = Number(stored);
  return LABEL_FONT_SIZES.includes(value) ? value : DEFAULT_PREFERENCES.arrowLabelFontSize;
}

/** The offered size nearest to the value; a tie goes to the smaller one. */
export function nearestLabelFontSize(value: number): number {
  let best = LABEL_FONT_SIZES[0];
  for (const size of LABEL_FONT_SIZES) {
    if (Math.abs(size - value) < Math.abs(best - value)) best = size;
  }
  return best;
}

/** Only an absent or empty text gives the fallback; a text of commas and blanks gives no terms. */
export function parsePrivilegeTerms(stored: Stored, fallback: readonly string[] = DEFAULT_PRIVILEGE_TERMS): string[] {
  if (stored === null || stored === "") return [...fallback];
  const pieces = stored
    .split(",")
    .map((piece) => piece.trim())
    .filter((piece) => piece !== "");
  return dedupeCaseInsensitive(pieces);
}

export function serializeTerms(terms: readonly string[]): string {
  return terms.join(",");
}

/** The typed preferences from the ten stored texts (null where a key has no row). */
export function parsePreferences(stored: Readonly<Record<PreferenceKey, Stored>>): Preferences {
  const d = DEFAULT_PREFERENCES;
  return {
    gridDefault: parseBooleanPreference(stored.grid_default, d.gridDefault),
    alignDefault: parseBooleanPreference(stored.align_default, d.alignDefault),
    snapDefault: parseBooleanPreference(stored.snap_default, d.snapDefault),
    theme: parseThemePreference(stored.theme),
    arrowThickness: parseArrowThickness(stored.arrow_thickness),
    arrowLabelFontSize: parseLabelFontSize(stored.arrow_label_font),
    privilegePathDefault: parseBooleanPreference(stored.privilege_path_default, d.privilegePathDefault),
    privilegeTagsDefault: parseBooleanPreference(stored.privilege_tags_default, d.privilegeTagsDefault),
    privilegeTerms: parsePrivilegeTerms(stored.privilege_terms, d.privilegeTerms),
    autoUpdate: parseBooleanPreference(stored.auto_update_on_launch, d.autoUpdate),
  };
}

/** The stored text of one field's value. */
export function serializePreference(value: Preferences[keyof Preferences]): string {
  if (Array.isArray(value)) return serializeTerms(value);
  return String(value);
}

/** The ten [key, text] pairs of a full set of preferences, in table order. */
export function serializePreferences(prefs: Preferences): Array<[PreferenceKey, string]> {
  return PREFERENCE_FIELDS.map(([key, field]) => [key, serializePreference(prefs[field])]);
}
