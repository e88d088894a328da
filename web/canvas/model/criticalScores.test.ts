import { describe, expect, it } from "vitest";
import { criticalScores } from "./criticalScores";

const link = (sourceId: number, targetId: number) => ({ sourceId, targetId });

describe("criticalScores", () => {
  it.each([
    ["no relationships: every node scores 0", [1, 2], [], { 1: 0, 2: 0 }],
    ["two joined nodes score 100, an unconnected one 0", [1, 2, 3], [link(1, 2)], { 1: 100, 2: 100, 3: 0 }],
    ["scores are relative to the most connected node, rounded", [1, 2, 3, 4], [link(1, 2), link(1, 3), link(1, 4)], { 1: 100, 2: 33, 3: 33, 4: 33 }],
    ["a relationship to itself counts twice", [1, 2], [link(1, 1), link(1, 2)], { 1: 100, 2: 33 }],
    ["a node off the list can be the most connected", [1], [link(1, 9), link(9, 8), link(9, 7)], { 1: 33 }],
  ])("%s", (_, nodes, relationships, expected) => {
    const scores = criticalScores(nodes, relationships);
    expect(Object.fromEntries(scores)).toEqual(Object.fromEntries(Object.entries(expected).map(([k, v]) => [Number(k), v])));
  });
});
