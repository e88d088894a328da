import { describe, expect, it } from "vitest";
import { isDuplicateRelationship } from "./relationshipDuplicates";

describe("relationship duplicates", () => {
  const oneWay = { sourceId: 1, targetId: 2, bidirectional: false };
  const twoWay = { sourceId: 2, targetId: 1, bidirectional: true };

  it.each([
    [[oneWay], 1, 2, false, true],
    [[oneWay], 2, 1, false, false],
    [[oneWay], 1, 2, true, false],
    [[twoWay], 1, 2, true, true],
    [[twoWay], 1, 2, false, false],
    [[], 1, 2, true, false],
  ])("with %o, %d→%d two-way %s is a duplicate: %s", (existing, source, target, bidirectional, duplicate) => {
    expect(isDuplicateRelationship(existing, source, target, bidirectional)).toBe(duplicate);
  });
});
