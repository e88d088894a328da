import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { RECENT_LABELS_KEY } from "./model";
import { useRecentLabels } from "./useRecentLabels";

afterEach(cleanup);

describe("recent labels", () => {
  beforeEach(() => window.localStorage.clear());

  it("starts from storage and keeps each used label once, newest first", () => {
    window.localStorage.setItem(RECENT_LABELS_KEY, JSON.stringify(["Draft of", 7, "Cites"]));
    const { result } = renderHook(() => useRecentLabels());
    expect(result.current.labels).toEqual(["Draft of", "Cites"]);
    act(() => result.current.addLabel("Supersedes"));
    act(() => result.current.addLabel(" Supersedes "));
    act(() => result.current.addLabel("  "));
    expect(result.current.labels).toEqual(["Supersedes", "Draft of", "Cites"]);
    expect(JSON.parse(window.localStorage.getItem(RECENT_LABELS_KEY)!)).toEqual(["Supersedes", "Draft of", "Cites"]);
  });

  it("starts empty from unreadable storage and keeps at most the limit", () => {
    window.localStorage.setItem(RECENT_LABELS_KEY, "{broken");
    const { result } = renderHook(() => useRecentLabels(2));
    expect(result.current.labels).toEqual([]);
    act(() => ["a", "b", "c"].forEach((label) => result.current.addLabel(label)));
    expect(result.current.labels).toEqual(["c", "b"]);
  });
});
