import { describe, expect, it } from "vitest";
import type { FileNode } from "@contract";
import { availableFileTypes, connectedNodeIds, defaultSearchFilters, filtersAtDefault, passesFilters, type SearchFilters } from "./filters";

const filters = (changes: Partial<SearchFilters> = {}): SearchFilters => ({ ...defaultSearchFilters(), ...changes });
const node = (id: number, fileType: string | null) => ({ id, fileType }) as FileNode;

describe("passesFilters", () => {
  const connected = connectedNodeIds([{ sourceId: 1, targetId: 2 }]);

  it.each([
    ["a connected node with default filters", node(1, "PDF"), filters(), true],
    ["an orphan with default filters", node(3, "PDF"), filters(), true],
    ["a node of an excluded type", node(3, "PDF"), filters({ excludedFileTypes: new Set(["PDF"]) }), false],
    ["a node of another type", node(3, "DOCX"), filters({ excludedFileTypes: new Set(["PDF"]) }), true],
    ["a type compared exactly", node(3, "pdf"), filters({ excludedFileTypes: new Set(["PDF"]) }), true],
    ["a node without a type, the empty type excluded", node(3, ""), filters({ excludedFileTypes: new Set([""]) }), true],
    ["a node with a null type", node(3, null), filters({ excludedFileTypes: new Set(["PDF"]) }), true],
    ["the target of a relationship, connected ones off", node(2, "PDF"), filters({ filterConnected: false }), false],
    ["an orphan, connected ones off", node(3, "PDF"), filters({ filterConnected: false }), true],
    ["an orphan, orphans off", node(3, "PDF"), filters({ filterOrphaned: false }), false],
    ["a connected node, orphans off", node(1, "PDF"), filters({ filterOrphaned: false }), true],
    ["a connected node, both off", node(1, "PDF"), filters({ filterConnected: false, filterOrphaned: false }), false],
    ["an orphan, both off", node(3, "PDF"), filters({ filterConnected: false, filterOrphaned: false }), false],
  ])("%s: %s", (_, candidate, chosen, expected) => {
    expect(passesFilters(candidate, connected, chosen)).toBe(expected);
  });
});

describe("filtersAtDefault", () => {
  it.each([
    [filters(), true],
    [filters({ excludedFileTypes: new Set(["PDF"]) }), false],
    [filters({ filterConnected: false }), false],
    [filters({ filterOrphaned: false }), false],
  ])("%o: %s", (chosen, expected) => {
    expect(filtersAtDefault(chosen)).toBe(expected);
  });
});

describe("availableFileTypes", () => {
  it("lists each non-empty type once in character-code order", () => {
    const nodes = [node(1, "pdf"), node(2, "PDF"), node(3, ""), node(4, null), node(5, "FOLDER"), node(6, "PDF"), node(7, "Ä")];
    expect(availableFileTypes(nodes)).toEqual(["FOLDER", "PDF", "pdf", "Ä"]);
  });

  it("is empty for a project without nodes", () => {
    expect(availableFileTypes([])).toEqual([]);
  });
});
