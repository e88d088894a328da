import { describe, expect, it } from "vitest";
import { evaluateQuery, fileTypeOf, hasRelationshipTerm, matchesNode, matchesRelationship, matchNodeTerm } from "./evaluation";
import { parseQuery, parseToken } from "./parser";
import type { NodeView, QueryExpression } from "./types";

const node = (fields: NodeView): NodeView => ({
  displayName: null,
  fileName: "untitled",
  fileType: "",
  notes: null,
  tags: null,
  createdAt: Date.parse("2024-05-01T10:00:00Z"),
  modifiedAt: Date.parse("2023-11-20T10:00:00Z"),
  ...fields,
});

const matches = (query: string, view: NodeView) => matchesNode(parseQuery(query), view);

describe("evaluateQuery", () => {
  const tree = (text: string) => parseQuery(text) as QueryExpression;
  const truth = (leaf: { type: string; value?: string }) => leaf.type === "term" && leaf.value === "t";

  it.each([
    ["t", true],
    ["f", false],
    ["NOT f", true],
    ["t AND f", false],
    ["t AND t", true],
    ["f OR t", true],
    ["f OR f", false],
    ["f OR t AND t", true],
    ["(f OR t) AND f", false],
    ["NOT (f OR NOT t)", true],
  ])("gives %s → %s", (text, expected) => {
    expect(evaluateQuery(tree(text), truth)).toBe(expected);
  });

  it("does not ask about the right side once the left decides", () => {
    const asked: string[] = [];
    const predicate = (leaf: { type: string; value?: string }) => {
      asked.push(leaf.value ?? "");
      return truth(leaf);
    };
    evaluateQuery(tree("f AND x1"), predicate);
    evaluateQuery(tree("t OR x2"), predicate);
    evaluateQuery(tree("(t OR x3) AND (f AND x4)"), predicate);
    expect(asked).toEqual(["f", "t", "t", "f"]);
  });

  it("evaluates trees far deeper than the call stack allows", () => {
    const depth = 50_000;
    let deepNot: QueryExpression = { kind: "term", token: parseToken("t") };
    for (let i = 0; i < depth; i += 1) deepNot = { kind: "not", child: deepNot };
    expect(evaluateQuery(deepNot, truth)).toBe(true);
    expect(evaluateQuery(tree("t ".repeat(depth)), truth)).toBe(true);
    expect(evaluateQuery(tree(`${"(".repeat(depth)}t${")".repeat(depth)} f`), truth)).toBe(false);
    expect(hasRelationshipTerm(tree(`${"t ".repeat(depth)} l:x`))).toBe(true);
  });
});

describe("matchesNode", () => {
  it("never matches without a query", () => {
    expect(matchesNode(null, node({ fileName: "a" }))).toBe(false);
    expect(matchesNode(undefined, node({ fileName: "a" }))).toBe(false);
  });

  it.each([
    // a plain term looks at the file name, display name, notes and tag text, in any letter case
    ["brief", node({ fileName: "Final BRIEF.pdf" }), true],
    ["brief", node({ displayName: "The brief" }), true],
    ["brief", node({ notes: "see brief" }), true],
    ["brief", node({ tags: "x, briefing" }), true],
    ["brief", node({ fileName: "other", parentFolder: "brief" } as NodeView), false],
    ["notes", node({ notes: "field notes" }), true],
    ["notes", node({ notes: "a note" }), false],
    // note terms read the notes only
    ["note:deposition", node({ notes: "Deposition of Smith" }), true],
    ["note:deposition", node({ fileName: "deposition.pdf" }), false],
    ["n:école", node({ notes: "ÉCOLE" }), true],
    // tag terms match inside one tag, never across the comma
    ["tag:wit", node({ tags: "Witness, 2024" }), true],
    ["tag:2024", node({ tags: "Witness,  2024 " }), true],
    ["tag:s,2", node({ tags: "witness,2024" }), false],
    ["tag:witness", node({ notes: "witness" }), false],
    ["t:x", node({ tags: null }), false],
    // name terms prefer the display name
    ["name:memo", node({ displayName: "Memo", fileName: "scan001.pdf" }), true],
    ["name:scan", node({ displayName: "Memo", fileName: "scan001.pdf" }), false],
    ["name:scan", node({ displayName: "", fileName: "scan001.pdf" }), true],
    ["name:scan", node({ displayName: null, fileName: "scan001.pdf" }), true],
    // type terms
    ["type:pdf", node({ fileType: "PDF" }), true],
    ["type:pdf", node({ fileType: "PDFX" }), false],
    ["type:folder", node({ fileType: "FOLDER" }), true],
    ["type:folders", node({ fileType: "FOLDER" }), true],
    ["type:folder", node({ fileType: "PDF" }), false],
    ["type:file", node({ fileType: "UNREADABLE" }), true],
    ["type:files", node({ fileType: "" }), true],
    ["type:file", node({ fileType: "FOLDER" }), false],
    ["type:unreadable", node({ fileType: "UNREADABLE" }), true],
    ["type:txt", node({ fileType: "", fileName: "Notes.TXT" }), true],
    ["type:file", node({ fileType: "", fileName: "Makefile" }), true],
    ["type:folder", node({ fileType: "", fileName: "x.folder" }), false],
    // relationship and operator leaves never match a node
    ["label:reply", node({ fileName: "reply", notes: "reply" }), false],
    ["AND", node({ fileName: "and" }), false],
    ["-label:reply", node({}), true],
    // date terms: created is the day the node was added, modified the file's time
    ["created:2024-05", node({}), true],
    ["modified:2024-05", node({}), false],
    ["modified:<2024", node({}), true],
    ["modified:2024", node({ modifiedAt: Date.parse("2024-12-31T23:59:59Z") }), true],
    ["modified:2024-03", node({ modifiedAt: Date.parse("2024-03-31T23:00:00Z") }), true],
    ["modified:<2100", node({ modifiedAt: 0 }), false],
    ["modified:<2100", node({ modifiedAt: null }), false],
    ["-modified:<2100", node({ modifiedAt: null }), true],
    ["created:>2024-04-30", node({ createdAt: Date.parse("2024-05-01T00:30:00+02:00") }), false],
    // combinations
    ["note:contract -tag:archived", node({ notes: "contract", tags: "draft" }), true],
    ["note:contract -tag:archived", node({ notes: "contract", tags: "archived" }), false],
    ["note:deposition tag:witness tag:2024", node({ notes: "deposition", tags: "witness" }), false],
    ["note:deposition tag:witness tag:2024", node({ notes: "deposition", tags: "witness, 2024" }), true],
    ["n:email OR n:call AND t:client", node({ notes: "email" }), true],
    ["n:email OR n:call AND t:client", node({ notes: "call" }), false],
    ["modified:>2024-01-01 AND tag:active", node({ tags: "active", modifiedAt: Date.parse("2024-01-02T00:00:00Z") }), true],
  ])("%s on %j: %s", (query, view, expected) => {
    expect(matches(query, view)).toBe(expected);
  });

  it("treats texts of the wrong kind as empty rather than failing", () => {
    const odd = { fileName: 42, displayName: {}, notes: [], tags: 7, fileType: 3 } as unknown as NodeView;
    expect(matches("a OR tag:a OR name:a OR type:x OR type:file", odd)).toBe(true);
    expect(matches("a OR tag:a OR name:a OR type:x", odd)).toBe(false);
  });
});

describe("matchNodeTerm", () => {
  it("answers for one leaf alone", () => {
    expect(matchNodeTerm(parseToken("tag:wit"), node({ tags: "witness" }))).toBe(true);
    expect(matchNodeTerm(parseToken("OR"), node({ fileName: "or" }))).toBe(false);
  });
});

describe("fileTypeOf", () => {
  it.each([
    ["PDF", "a.docx", "pdf"],
    ["FOLDER", "docs", "folder"],
    ["", "report.final.PDF", "pdf"],
    [null, "archive.tar.gz", "gz"],
    ["", "Makefile", "file"],
    ["", "trailing.", "file"],
    ["", "odd.ext-1", "file"],
    ["", "scan.jpg2", "jpg2"],
    ["", "thèse.pdfé", "pdfé"],
    [null, null, "file"],
  ])("of %s and %s is %s", (fileType, fileName, expected) => {
    expect(fileTypeOf(fileType, fileName)).toBe(expected);
  });
});

describe("matchesRelationship and hasRelationshipTerm", () => {
  const reply = { type: "Reply To" };
  it.each([
    ["label:reply", true],
    ["l:REPLY", true],
    ["rel:to", true],
    ["relationship:draft", false],
    ["-label:reply", false],
    ["-label:draft", true],
    ["reply", false],
    ["note:reply", false],
    ["label:reply AND note:x", false],
    ["label:reply OR note:x", true],
  ])("%s on a relationship labelled Reply To: %s", (query, expected) => {
    expect(matchesRelationship(parseQuery(query), reply)).toBe(expected);
  });

  it("never matches without a query", () => {
    expect(matchesRelationship(null, reply)).toBe(false);
  });

  it.each([
    ["label:x", true],
    ["a OR (b AND NOT rel:x)", true],
    ["-l:x", true],
    ["note:label tag:rel", false],
    ["label", false],
  ])("finds a label term in %s: %s", (query, expected) => {
    expect(hasRelationshipTerm(parseQuery(query) as QueryExpression)).toBe(expected);
  });
});
