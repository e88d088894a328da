import { describe, expect, it } from "vitest";
import type { FileNode, Project, Relationship } from "@contract";
import { defaultSearchFilters, type SearchFilters } from "./filters";
import { nextMatchIndex, previousMatchIndex, runSearch, searchFocusNodeId } from "./run";

let nextId = 1;
function fileNode(fields: Partial<FileNode>): FileNode {
  return {
    id: nextId++,
    projectId: 1,
    displayName: null,
    fileName: "untitled",
    filePath: "/x",
    fileType: "PDF",
    fileSize: 1,
    modifiedAt: Date.parse("2024-02-10T12:00:00Z"),
    parentFolder: null,
    bookmark: null,
    notes: null,
    tags: null,
    generatedTag: null,
    posX: 0,
    posY: 0,
    rotation: 0,
    createdAt: Date.parse("2024-03-01T12:00:00Z"),
    updatedAt: 0,
    missing: false,
    ...fields,
  };
}

function link(source: FileNode, target: FileNode, type: string): Relationship {
  return {
    id: nextId++,
    projectId: 1,
    sourceId: source.id,
    targetId: target.id,
    type,
    bidirectional: false,
    controlX: 0,
    controlY: 0,
    startDx: 0,
    startDy: 0,
    endDx: 0,
    endDy: 0,
    generatedTag: null,
    createdAt: 0,
    updatedAt: 0,
  };
}

const project = (name: string, fields: Partial<Project> = {}) => ({ id: nextId++, name, description: null, notes: null, ...fields }) as Project;

// A small map: a letter answered by a reply, a memo, a folder and an image without a type.
const letter = fileNode({ fileName: "Zebra letter.pdf", notes: "contract draft", tags: "client" });
const reply = fileNode({ fileName: "Éclair reply.pdf", notes: "contract", tags: "archived" });
const memo = fileNode({ fileName: "memo.docx", fileType: "DOCX", notes: "call notes", tags: "client, urgent" });
const folder = fileNode({ fileName: "Case", fileType: "FOLDER" });
const scan = fileNode({ fileName: "scan.png", fileType: "" });
const nodes = [letter, reply, memo, folder, scan];
const answers = link(reply, letter, "Reply to");
const cites = link(memo, letter, "Evidence for");
const relationships = [answers, cites];
const projects = [project("Alpha", { description: "merger" }), project("Beta", { notes: "Gamma notes" })];

const filters = (changes: Partial<SearchFilters> = {}): SearchFilters => ({ ...defaultSearchFilters(), ...changes });
const search = (text: string, chosen = filters()) => runSearch(text, chosen, nodes, relationships, projects);
const ids = (...list: { id: number }[]) => new Set(list.map((item) => item.id));

describe("runSearch on the canvas", () => {
  it("clears the search for a blank text with every filter at its default", () => {
    for (const text of ["", "   ", "\t\n"]) {
      expect(search(text)).toEqual({
        mode: null,
        nodeIds: new Set(),
        relationshipIds: new Set(),
        highlightNodeIds: null,
        noMatches: false,
        matchList: [],
        projectTerm: null,
      });
    }
  });

  it("orders the match list by file name as the locale orders text, starting a fresh count", () => {
    const result = search("contract");
    expect(result.mode).toBe("canvas");
    expect(result.nodeIds).toEqual(ids(letter, reply));
    expect(result.highlightNodeIds).toEqual(ids(letter, reply));
    expect(result.matchList).toEqual([reply.id, letter.id]);
    expect(result.noMatches).toBe(false);
    expect(result.projectTerm).toBeNull();
  });

  it("keeps the node order for equal names and puts a missing name first", () => {
    const twinA = fileNode({ fileName: "same.pdf", notes: "x" });
    const twinB = fileNode({ fileName: "same.pdf", notes: "x" });
    const nameless = fileNode({ fileName: undefined as unknown as string, notes: "x" });
    const result = runSearch("note:x", filters(), [twinB, twinA, nameless], [], projects);
    expect(result.matchList).toEqual([nameless.id, twinB.id, twinA.id]);
  });

  it.each([
    ["an unclosed group", "(note:contract"],
    ["only punctuation", "\"., /"],
    ["a lone NOT", "NOT"],
  ])("reads %s as no query: every node that passes the filters is lit, with nothing to step through", (_, text) => {
    const result = search(text, filters({ excludedFileTypes: new Set(["DOCX"]) }));
    expect(result.mode).toBe("canvas");
    expect(result.highlightNodeIds).toEqual(ids(letter, reply, folder, scan));
    expect(result.matchList).toEqual([]);
    expect(result.noMatches).toBe(false);
  });

  it("reports no matches for a query that matches nothing, dimming every card", () => {
    for (const text of ["note:nowhere", "AND"]) {
      const result = search(text);
      expect(result.highlightNodeIds).toEqual(new Set());
      expect(result.noMatches).toBe(true);
      expect(result.matchList).toEqual([]);
    }
  });

  it("lights a matched relationship and both its ends without counting them as node matches", () => {
    const result = search("label:reply");
    expect(result.relationshipIds).toEqual(ids(answers));
    expect(result.nodeIds).toEqual(new Set());
    expect(result.highlightNodeIds).toEqual(ids(reply, letter));
    expect(result.matchList).toEqual([]);
    expect(result.noMatches).toBe(false);
  });

  it("reports no matches when a label term finds no relationship", () => {
    const result = search("label:draft");
    expect(result.highlightNodeIds).toEqual(new Set());
    expect(result.noMatches).toBe(true);
  });

  it("matches every node and the other relationships for a negated label term", () => {
    const result = search("-label:reply");
    expect(result.nodeIds).toEqual(ids(...nodes));
    expect(result.relationshipIds).toEqual(ids(cites));
  });

  it("tests relationships only for a query with a label term", () => {
    expect(search("NOT note:zzz").relationshipIds).toEqual(new Set());
  });

  it("reads terms side by side as all required", () => {
    expect(search("note:contract tag:client").matchList).toEqual([letter.id]);
    expect(search("note:contract -tag:archived").matchList).toEqual([letter.id]);
  });

  it.each([
    ["contract-draft.docx", "contract-draft.docx"],
    ["2024-01-report.pdf", "2024-01-report.pdf"],
    ["draft-contract", "draft-contract-v2.docx"],
  ])("finds a node by a hyphenated name: %s", (text, fileName) => {
    const named = fileNode({ fileName });
    const other = fileNode({ fileName: "contract.docx", notes: "draft report" });
    const result = runSearch(text, filters(), [other, named], [], projects);
    expect(result.matchList).toEqual([named.id]);
    expect(result.noMatches).toBe(false);
  });

  it.each([
    ["a type left out", filters({ excludedFileTypes: new Set(["PDF"]) }), [memo, folder, scan]],
    ["nodes with relationships left out", filters({ filterConnected: false }), [folder, scan]],
    ["orphans left out", filters({ filterOrphaned: false }), [letter, reply, memo]],
    ["both relationship filters off", filters({ filterConnected: false, filterOrphaned: false }), []],
  ])("with an empty text and %s, lights the nodes that remain", (_, chosen, lit) => {
    const result = search("", chosen);
    expect(result.mode).toBe("canvas");
    expect(result.highlightNodeIds).toEqual(ids(...lit));
    expect(result.matchList).toEqual([]);
    expect(result.noMatches).toBe(false);
  });

  it("filters the nodes a query looks at but never the relationships", () => {
    const chosen = filters({ filterConnected: false });
    expect(search("client", chosen).noMatches).toBe(true);
    const byLabel = search("label:reply OR type:folder", chosen);
    expect(byLabel.nodeIds).toEqual(ids(folder));
    expect(byLabel.relationshipIds).toEqual(ids(answers));
    expect(byLabel.highlightNodeIds).toEqual(ids(folder, reply, letter));
    expect(byLabel.matchList).toEqual([folder.id]);
  });

  it("never leaves out a node without a file type by type", () => {
    expect(search("scan", filters({ excludedFileTypes: new Set([""]) })).matchList).toEqual([scan.id]);
    expect(search("type:png").matchList).toEqual([scan.id]);
  });

  it("answers the project list with every project", () => {
    expect(search("contract").projectTerm).toBeNull();
  });
});

describe("runSearch over projects", () => {
  it.each([
    ["project:alpha", "alpha", false],
    ["PROJECT:  Merger ", "merger", false],
    ["Project:gamma", "gamma", false],
    ["project:delta", "delta", true],
    ["project:", "", false],
  ])("reads %s as the project term %j (no matches: %s)", (text, term, noMatches) => {
    const result = search(text, filters({ filterConnected: false }));
    expect(result).toEqual({
      mode: "project",
      nodeIds: new Set(),
      relationshipIds: new Set(),
      highlightNodeIds: null,
      noMatches,
      matchList: [],
      projectTerm: term,
    });
  });

  it("reports no matches for an empty term only when there is no project", () => {
    expect(runSearch("project:", filters(), nodes, relationships, []).noMatches).toBe(true);
  });

  it("reads a text with a leading space as an ordinary query", () => {
    const alpha = fileNode({ fileName: "alpha.pdf" });
    const result = runSearch(" project:alpha", filters(), [alpha, memo], [], projects);
    expect(result.mode).toBe("canvas");
    expect(result.matchList).toEqual([alpha.id]);
  });
});

describe("stepping through matches", () => {
  it.each([
    [0, 3, 1, 2],
    [2, 3, 0, 1],
    [0, 1, 0, 0],
    [5, 3, 0, 1],
  ])("from %i of %i goes next to %i and back to %i", (index, count, next, previous) => {
    expect(nextMatchIndex(index, count)).toBe(next);
    expect(previousMatchIndex(index, count)).toBe(previous);
  });

  it("goes nowhere without matches", () => {
    expect(nextMatchIndex(0, 0)).toBeNull();
    expect(previousMatchIndex(0, 0)).toBeNull();
  });

  it("focuses the node at the index, none past the list", () => {
    expect(searchFocusNodeId([7, 8], 1)).toBe(8);
    expect(searchFocusNodeId([], 0)).toBeNull();
  });
});
