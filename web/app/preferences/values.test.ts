import { describe, expect, it } from "vitest";
import { DEFAULT_PREFERENCES, DEFAULT_PRIVILEGE_TERMS, PREF_KEYS, type PreferenceKey } from "./keys";
import {
  nearestLabelFontSize,
  parseArrowThickness,
  parseBooleanPreference,
  parseLabelFontSize,
  parsePreferences,
  parsePrivilegeTerms,
  serializePreferences,
} from "./values";

describe("stored preference texts", () => {
  it.each([
    [null, true, true],
    ["", false, false],
    ["true", false, true],
    ["false", true, false],
    ["TRUE", true, false],
    ["1", true, false],
    [" true", true, false],
  ])("boolean %j with default %j reads %j", (stored, fallback, expected) => {
    expect(parseBooleanPreference(stored, fallback)).toBe(expected);
  });

  it.each([
    [null, 2],
    ["", 1],
    ["abc", 2],
    ["Infinity", 2],
    ["9", 5],
    ["0.5", 1],
    ["2.5", 2.5],
    ["4", 4],
  ])("arrow thickness %j reads %j", (stored, expected) => {
    expect(parseArrowThickness(stored)).toBe(expected);
  });

  it.each([
    [null, 12],
    ["", 12],
    ["13", 12],
    ["20", 12],
    ["16", 16],
    ["10", 10],
    ["x", 12],
  ])("label font size %j reads %j (never the nearest)", (stored, expected) => {
    expect(parseLabelFontSize(stored)).toBe(expected);
  });

  it.each([
    [11, 10],
    [13, 12],
    [15, 14],
    [9, 10],
    [30, 18],
    [17, 16],
    [14, 14],
  ])("the setter turns label size %j into %j", (value, expected) => {
    expect(nearestLabelFontSize(value)).toBe(expected);
  });

  it("reads terms trimmed, once each in their first spelling, and only blanks as no terms", () => {
    expect(parsePrivilegeTerms("Privileged , draft,privileged, DRAFT ,Work Product")).toEqual([
      "Privileged",
      "draft",
      "Work Product",
    ]);
    expect(parsePrivilegeTerms(" , ,,")).toEqual([]);
    expect(parsePrivilegeTerms("")).toEqual(DEFAULT_PRIVILEGE_TERMS);
    expect(parsePrivilegeTerms(null, ["x"])).toEqual(["x"]);
  });

  it("reads a database without rows as exactly the defaults and writes the defaults back as texts", () => {
    const none = Object.fromEntries(Object.values(PREF_KEYS).map((key) => [key, null])) as Record<PreferenceKey, null>;
    expect(parsePreferences(none)).toEqual(DEFAULT_PREFERENCES);
    expect(serializePreferences({ ...DEFAULT_PREFERENCES })).toEqual([
      ["grid_default", "true"],
      ["align_default", "true"],
      ["snap_default", "false"],
      ["theme", "light"],
      ["arrow_thickness", "2"],
      ["arrow_label_font", "12"],
      ["privilege_path_default", "true"],
      ["privilege_tags_default", "true"],
      ["privilege_terms", "privileged,confidential,draft,attorney,counsel,legal,work product,internal,do not distribute"],
      ["auto_update_on_launch", "true"],
    ]);
  });
});
