import { describe, expect, it } from "vitest";
import { nextSelection } from "./selection";

describe("selection", () => {
  it("replaces the selection, or toggles each id when additive", () => {
    expect([...nextSelection(new Set([1, 2]), [3], false)]).toEqual([3]);
    expect([...nextSelection(new Set([1, 2]), [2, 3], true)].sort()).toEqual([1, 3]);
    expect(nextSelection(new Set([1]), [], false).size).toBe(0);
  });
});
