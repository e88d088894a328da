import { describe, expect, it } from "vitest";
import type { Relationship } from "../types";
import { relationshipHighlight } from "./useMapHighlight";

const link = (sourceId: number, targetId: number) => ({ sourceId, targetId }) as Relationship;

describe("relationshipHighlight", () => {
  it("keeps the selected cards and the other ends of their relationships, in either direction", () => {
    const shown = relationshipHighlight(new Set([1]), [link(1, 2), link(3, 1), link(4, 5)]);
    expect([...shown].sort()).toEqual([1, 2, 3]);
  });
});
