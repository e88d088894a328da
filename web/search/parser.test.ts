import { describe, expect, it } from "vitest";
import { parseQuery, parseToken } from "./parser";
import type { QueryExpression, QueryLeaf } from "./types";

// A compact, fully bracketed picture of a tree, so a table shows the grouping at a glance.
function leafText(leaf: QueryLeaf): string {
  if (leaf.type === "op") return `<${leaf.op}>`;
  if (leaf.type === "date") return `${leaf.field}[${leaf.op}]${leaf.value}${leaf.end !== undefined ? `..${leaf.end}` : ""}`;
  return leaf.field ? `${leaf.field}:${leaf.value}` : leaf.value;
}

function show(expr: QueryExpression | null): string | null {
  if (!expr) return null;
  switch (expr.kind) {
    case "term":
      return leafText(expr.token);
    case "not":
      return `NOT ${show(expr.child)}`;
    case "and":
      return `(${show(expr.left)} AND ${show(expr.right)})`;
    case "or":
      return `(${show(expr.left)} OR ${show(expr.right)})`;
  }
}

describe("parseToken", () => {
  it.each([
    ["and", { type: "op", op: "AND" }],
    ["Or", { type: "op", op: "OR" }],
    ["NOT", { type: "op", op: "NOT" }],
    ["note:Deposition", { type: "term", field: "note", value: "deposition" }],
    ["N:Call", { type: "term", field: "note", value: "call" }],
    ["tag:Witness", { type: "term", field: "tag", value: "witness" }],
    ["T:x", { type: "term", field: "tag", value: "x" }],
    ["label:Reply", { type: "term", field: "relationship", value: "reply" }],
    ["l:re", { type: "term", field: "relationship", value: "re" }],
    ["REL:re", { type: "term", field: "relationship", value: "re" }],
    ["relationship:re", { type: "term", field: "relationship", value: "re" }],
    ["name:Brief", { type: "term", field: "name", value: "brief" }],
    ["type:PDF", { type: "term", field: "type", value: "pdf" }],
    ["note:a:B", { type: "term", field: "note", value: "a:b" }],
    ["Created:2024-01..2024-03", { type: "date", field: "created", op: "range", value: "2024-01", end: "2024-03" }],
    ["modified:>2024-01-01", { type: "date", field: "modified", op: ">", value: "2024-01-01" }],
    ["project:Alpha", { type: "term", value: "alpha" }],
    ["foo:Bar", { type: "term", value: "bar" }],
    ["constructor:x", { type: "term", value: "x" }],
    ["Report", { type: "term", value: "report" }],
    ["tag:", { type: "term", value: "tag:" }],
    ["\u212Aag:x", { type: "term", value: "kag:x" }],
    [":x", { type: "term", value: ":x" }],
  ])("reads %s", (token, expected) => {
    expect(parseToken(token)).toEqual(expected);
  });

  it("keeps a date value as typed and lower-cases a term value", () => {
    expect(parseToken("created:Jan")).toMatchObject({ value: "Jan" });
    expect(parseToken("note:ÉCOLE")).toMatchObject({ value: "école" });
  });
});

describe("parseQuery", () => {
  it.each([
    // precedence and grouping
    ["n:email OR n:call AND t:client", "(note:email OR (note:call AND tag:client))"],
    ["a OR b OR c", "((a OR b) OR c)"],
    ["a AND b AND c", "((a AND b) AND c)"],
    ["note:contract AND (tag:draft OR tag:review)", "(note:contract AND (tag:draft OR tag:review))"],
    ["NOT a AND b", "(NOT a AND b)"],
    ["NOT (a OR b)", "NOT (a OR b)"],
    ["not not a", "NOT NOT a"],
    ["((a))", "a"],
    // terms side by side are all required, at AND's precedence
    ["note:deposition tag:witness tag:2024", "((note:deposition AND tag:witness) AND tag:2024)"],
    ["a b OR c", "((a AND b) OR c)"],
    ["a OR b c", "(a OR (b AND c))"],
    ["a (b OR c)", "(a AND (b OR c))"],
    ["note:contract -tag:archived", "(note:contract AND NOT tag:archived)"],
    ["a NOT b", "(a AND NOT b)"],
    // negation shorthand
    ["-label:reply", "NOT relationship:reply"],
    ["-draft", "NOT draft"],
    ["-tag:x", "NOT tag:x"],
    ["(a -b)", "(a AND NOT b)"],
    ["a-b -c", "(a-b AND NOT c)"],
    ["contract-draft.docx", "(contract-draft AND docx)"],
    ["2024-01-report.pdf", "(2024-01-report AND pdf)"],
    ["not-guilty", "not-guilty"],
    ["-(a OR b)", "(a OR b)"],
    ["-AND", "NOT <AND>"],
    // operator words where a term belongs match nothing; unfinished operators are dropped
    ["AND", "<AND>"],
    ["OR a", "(<OR> AND a)"],
    ["a AND", "a"],
    ["a OR", "a"],
    ["a OR OR b", "(a OR (<OR> AND b))"],
    ["a AND NOT", "a"],
    // unreadable remainders after a readable expression are dropped
    ["a (b", "a"],
    ["a OR (b", "a"],
    // a stray closing parenthesis is skipped
    ["a ) b", "(a AND b)"],
    [") a", "a"],
    ["(a) ) OR b", "(a OR b)"],
    ["a ) b OR c", "((a AND b) OR c)"],
    // words that merely begin with an operator word stay words
    ["notes order android", "((notes AND order) AND android)"],
    ["project:alpha", "alpha"],
  ])("reads %s", (text, expected) => {
    expect(show(parseQuery(text))).toBe(expected);
  });

  it.each([
    ["an empty text", ""],
    ["white space", "  \t "],
    ["only punctuation", "\"., /"],
    ["an unclosed parenthesis", "(note:a"],
    ["an unclosed parenthesis with more inside", "(a OR (b c)"],
    ["a lone NOT", "NOT"],
    ["empty parentheses", "()"],
    ["a group ending in an operator", "(a OR )"],
    ["only stray closers", ") ) )"],
  ])("reads no query from %s", (_, text) => {
    expect(parseQuery(text)).toBeNull();
  });
});
