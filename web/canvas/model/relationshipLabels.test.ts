import { describe, expect, it } from "vitest";
import {
  DEFAULT_RELATIONSHIP_LABELS,
  RECENT_LABELS_KEY,
  parseRecentLabels,
  pickerLabels,
  readRecentLabels,
  withRecentLabel,
  writeRecentLabels,
} from "./relationshipLabels";

describe("label picker", () => {
  it("lists built-in labels first, then recent ones once each, at most ten", () => {
    const labels = pickerLabels(["Supersedes", "", "Cites", "Quotes", "Annex of", "Reply", "Extra"]);
    expect(labels).toEqual([...DEFAULT_RELATIONSHIP_LABELS, "Cites", "Quotes", "Annex of", "Reply"]);
  });

  it("puts a used label first once and ignores blank ones", () => {
    expect(withRecentLabel(["A", "Supersedes", "B"], " Supersedes ")).toEqual(["Supersedes", "A", "B"]);
    expect(withRecentLabel(["A"], "   ")).toBeNull();
    expect(withRecentLabel(Array.from({ length: 10 }, (_, i) => `L${i}`), "New")).toHaveLength(10);
  });

  it("reads only the strings of a stored array and nothing from unreadable storage", () => {
    expect(parseRecentLabels('["a", 3, "b", null]')).toEqual(["a", "b"]);
    expect(parseRecentLabels('{"a":1}')).toEqual([]);
    expect(parseRecentLabels("not json")).toEqual([]);
    expect(readRecentLabels({ getItem: () => { throw new Error("denied"); } })).toEqual([]);
  });

  it("stores the list under its key and survives a failing write", () => {
    window.localStorage.clear();
    writeRecentLabels(window.localStorage, ["Supersedes", "Draft of"]);
    expect(window.localStorage.getItem(RECENT_LABELS_KEY)).toBe('["Supersedes","Draft of"]');
    expect(readRecentLabels(window.localStorage)).toEqual(["Supersedes", "Draft of"]);
    expect(() => writeRecentLabels({ setItem: () => { throw new Error("full"); } }, ["x"])).not.toThrow();
  });

});
