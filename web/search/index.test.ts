import { describe, expect, it } from "vitest";
import type { FileNode, Project, Relationship } from "@contract";
import {
  defaultSearchFilters,
  matchesNode,
  matchesRelationship,
  parseQuery,
  runSearch,
  tokenizeQuery,
  type NodeView,
} from "./index";

// A small seeded generator, so a failing text can be found again from the seed.
function generator(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pieces = [
  "note:", "n:", "tag:", "t:", "label:", "l:", "rel:", "relationship:", "name:", "type:", "created:", "modified:",
  "project:", "PROJECT:", "constructor:", "__proto__:", "toString:", "AND", "or", "Not", "-", "--", "(", ")", "((", "))",
  "\"", "'", ",", ".", "..", "...", ">", "<", ">=", "<=", "=", ":", "::", " ", "  ", "\t", "\n", "\u00a0", "\u3000",
  "\u2028", "2024", "2024-01", "2024-02-30", "-01", "9999-12-31", "0000", "folder", "file", "pdf", "a", "Z", "_", "x1",
  "é", "ß", "İ", "ǅ", "日本", "😀", "\ud800", "\udc00", "\u0000", "\u200b", "\ufeff", "%", "\\", "/", "*", "?", "|",
];

function randomText(next: () => number): string {
  const parts = Math.floor(next() * 24);
  let text = "";
  for (let i = 0; i < parts; i += 1) {
    text += next() < 0.8 ? pieces[Math.floor(next() * pieces.length)] : String.fromCharCode(Math.floor(next() * 0x10000));
  }
  return text;
}

const oddNodes: NodeView[] = [
  {},
  { fileName: "report.final.pdf", fileType: "PDF", notes: "Call", tags: "a, b,,", createdAt: 1, modifiedAt: 0 },
  { fileName: "", displayName: "", fileType: "FOLDER", tags: ",", createdAt: Number.NaN, modifiedAt: Number.POSITIVE_INFINITY },
  { fileName: "x", fileType: "", createdAt: -8.64e15, modifiedAt: 8.64e15 },
  { fileName: "y", createdAt: 9e15, modifiedAt: -1e300 },
  { fileName: 5, displayName: {}, notes: [], tags: 3, fileType: 7 } as unknown as NodeView,
];

describe("the search never throws", () => {
  it("on 20,000 random query texts, read and tested against odd nodes and relationships", () => {
    const next = generator(0x5eed);
    const relationship = { type: "Reply to" } as Relationship;
    const oddRelationship = { type: null } as unknown as Relationship;
    for (let round = 0; round < 20_000; round += 1) {
      const text = randomText(next);
      try {
        tokenizeQuery(text);
        const query = parseQuery(text);
        for (const node of oddNodes) matchesNode(query, node);
        matchesRelationship(query, relationship);
        matchesRelationship(query, oddRelationship);
      } catch (error) {
        throw new Error(`query ${JSON.stringify(text)} threw: ${String(error)}`);
      }
    }
  });

  it("on random texts through a whole run", () => {
    const next = generator(42);
    const nodes = oddNodes.map((node, index) => ({ ...node, id: index + 1 }) as FileNode);
    const relationships = [{ id: 100, sourceId: 1, targetId: 2, type: "Draft of" }] as Relationship[];
    const projects = [{ id: 1, name: "Alpha", description: null, notes: null }] as Project[];
    const filters = { ...defaultSearchFilters(), excludedFileTypes: new Set(["PDF"]) };
    for (let round = 0; round < 2_000; round += 1) {
      const text = randomText(next);
      expect(() => runSearch(text, filters, nodes, relationships, projects), JSON.stringify(text)).not.toThrow();
    }
  });

  it.each([
    ["deep parentheses", `${"(".repeat(100_000)}a${")".repeat(100_000)}`],
    ["unclosed deep parentheses", "(".repeat(100_000) + "a"],
    ["a long NOT chain", `${"NOT ".repeat(100_000)}a`],
    ["a long negated chain in groups", "-(".repeat(50_000) + "a"],
    ["a long run of side-by-side terms", "a ".repeat(100_000)],
    ["a long OR chain", "a OR ".repeat(50_000) + "b"],
    ["one long field value", `note:${"x".repeat(200_000)}`],
    ["stray closers", ")".repeat(100_000) + "a"],
  ])("on %s", (_, text) => {
    const query = parseQuery(text);
    expect(query).not.toBeUndefined();
    for (const node of oddNodes) matchesNode(query, node);
  });
});
