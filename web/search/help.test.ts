import { describe, expect, it } from "vitest";
import type { FileNode, Project, Relationship } from "@contract";
import { defaultSearchFilters } from "./filters";
import { searchExamples, searchPrefixes } from "./help";
import { parseToken } from "./parser";
import { runSearch } from "./run";

describe("searchPrefixes", () => {
  it("reads every short form as its long form", () => {
    for (const { short, long } of searchPrefixes) {
      expect(parseToken(`${short}Abc`)).toEqual(parseToken(`${long}Abc`));
    }
  });

  it("lists every field the language knows", () => {
    const fields = new Set(
      searchPrefixes.map(({ long }) => {
        const leaf = parseToken(`${long}2024`);
        if (leaf.type === "op") return "operator";
        return leaf.type === "term" ? leaf.field ?? "plain" : leaf.field;
      }),
    );
    expect(fields).toEqual(new Set(["note", "tag", "relationship", "name", "type", "created", "modified", "plain"]));
  });
});

describe("searchExamples", () => {
  let id = 0;
  const node = (fileName: string, fields: Partial<FileNode> = {}) =>
    ({
      id: ++id,
      fileName,
      displayName: null,
      fileType: "DOCX",
      notes: null,
      tags: null,
      createdAt: Date.parse("2023-06-01T12:00:00Z"),
      modifiedAt: Date.parse("2023-06-01T12:00:00Z"),
      ...fields,
    }) as FileNode;
  const day = (iso: string) => Date.parse(`${iso}T12:00:00Z`);

  const deposition = node("a", { notes: "Deposition", tags: "witness, 2024" });
  const depositionOnly = node("b", { notes: "deposition", tags: "witness" });
  const testimony = node("c", { notes: "testimony" });
  const draftContract = node("d", { notes: "contract", tags: "draft" });
  const archivedContract = node("e", { notes: "contract", tags: "review, archived" });
  const urgent = node("f", { tags: "urgent" });
  const email = node("g", { notes: "email" });
  const call = node("h", { notes: "call", tags: "client" });
  const lonelyCall = node("i", { notes: "call" });
  const pdf = node("j", { fileType: "PDF" });
  const january = node("k", { createdAt: day("2024-01-01") });
  const march = node("l", { createdAt: day("2024-03-31") });
  const april = node("m", { createdAt: day("2024-04-01") });
  const active = node("n", { tags: "active", modifiedAt: day("2024-01-02") });
  const staleActive = node("o", { tags: "active", modifiedAt: day("2024-01-01") });
  const nodes = [deposition, depositionOnly, testimony, draftContract, archivedContract, urgent, email, call, lonelyCall, pdf, january, march, april, active, staleActive];
  const replyLink = { id: 900, sourceId: email.id, targetId: call.id, type: "Reply to" } as Relationship;
  const otherLink = { id: 901, sourceId: pdf.id, targetId: call.id, type: "Draft of" } as Relationship;
  const projects = [{ id: 1, name: "Alpha", description: null, notes: null }, { id: 2, name: "Beta", description: null, notes: null }] as Project[];

  const lit = (...list: FileNode[]) => new Set(list.map((n) => n.id));
  const expected: Record<string, { nodes?: Set<number>; relationships?: Set<number>; project?: string }> = {
    "note:deposition": { nodes: lit(deposition, depositionOnly) },
    "note:deposition tag:witness tag:2024": { nodes: lit(deposition) },
    "note:deposition OR note:testimony": { nodes: lit(deposition, depositionOnly, testimony) },
    "note:contract AND (tag:draft OR tag:review)": { nodes: lit(draftContract, archivedContract) },
    "note:contract AND NOT tag:archived": { nodes: lit(draftContract) },
    "note:contract -tag:archived": { nodes: lit(draftContract) },
    "tag:urgent OR tag:priority": { nodes: lit(urgent) },
    "label:reply": { nodes: new Set(), relationships: new Set([replyLink.id]) },
    "n:email OR n:call AND t:client": { nodes: lit(email, call) },
    "type:pdf": { nodes: lit(pdf) },
    "created:2024-01..2024-03": { nodes: lit(january, march) },
    "modified:>2024-01-01 AND tag:active": { nodes: lit(active) },
    "project:alpha": { project: "alpha" },
  };

  it.each(searchExamples.map((example) => [example.query, example] as const))("%s does what its description says", (query) => {
    const want = expected[query];
    expect(want).toBeDefined();
    const result = runSearch(query, defaultSearchFilters(), nodes, [replyLink, otherLink], projects);
    if (want.project !== undefined) {
      expect(result.mode).toBe("project");
      expect(result.projectTerm).toBe(want.project);
      expect(result.noMatches).toBe(false);
      return;
    }
    expect(result.nodeIds).toEqual(want.nodes);
    expect(result.relationshipIds).toEqual(want.relationships ?? new Set());
  });
});
