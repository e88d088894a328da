import { describe, expect, it } from "vitest";
import { searchExamples } from "./help";
import { tokenizeQuery } from "./tokens";

describe("tokenizeQuery", () => {
  it.each([
    ["field terms whole, comparisons and ranges included", "modified:>2024-01-01 created:2024-01..2024-03", ["modified:>2024-01-01", "created:2024-01..2024-03"]],
    ["a negated field term as one token", "note:contract -tag:archived", ["note:contract", "-tag:archived"]],
    ["parentheses as their own tokens, also against a term", "(tag:a OR t:b)", ["(", "tag:a", "OR", "t:b", ")"]],
    ["operator words in any letter case", "a and b Or c nOt d", ["a", "and", "b", "Or", "c", "nOt", "d"]],
    ["a word that only begins with an operator word", "notes order android ANDROID", ["notes", "order", "android", "ANDROID"]],
    ["an operator word followed by a digit or underscore as a word", "AND2 OR_x", ["AND2", "OR_x"]],
    ["a file name with a dot as two words", "report.final", ["report", "final"]],
    ["quotation marks, commas and slashes as nothing", "\"a b\", c/d", ["a", "b", "c", "d"]],
    ["a minus before a parenthesis dropped", "-(a)", ["(", "a", ")"]],
    ["a minus before nothing readable dropped", "- -- -. x-", ["x"]],
    ["a negated word", "-draft", ["-draft"]],
    // a "-" negates only where a term begins; between word characters it is part of the word
    ["a hyphenated file name as one word before its extension", "contract-draft.docx", ["contract-draft", "docx"]],
    ["a dated file name", "2024-01-report.pdf", ["2024-01-report", "pdf"]],
    ["a negated field term at the start", "-tag:x", ["-tag:x"]],
    ["a negated word after a parenthesis", "(a -b)", ["(", "a", "-b", ")"]],
    ["a hyphenated word beside a negated one", "a-b -c", ["a-b", "-c"]],
    ["a negation after any white space", "a\t-b\u00a0-c", ["a", "-b", "-c"]],
    ["a run of hyphens inside a word", "x--y", ["x--y"]],
    ["a hyphen after other punctuation as nothing", "a.-b \"-c", ["a", "b", "c"]],
    ["a hyphen inside a word before a field prefix", "a-tag:x", ["a-tag", "x"]],
    ["an operator word joined by a hyphen as a word", "not-guilty AND-b or-", ["not-guilty", "AND-b", "or"]],
    ["a negated hyphenated word", "-contract-draft", ["-contract-draft"]],
    ["a bare word cut at a letter outside ASCII", "café olé", ["caf", "ol"]],
    ["a field value keeping every character but space and parentheses", "note:café,\"x\"/y tag:日本", ["note:café,\"x\"/y", "tag:日本"]],
    ["a field value ending at a parenthesis", "(note:a)", ["(", "note:a", ")"]],
    ["a prefix with nothing after the colon as a word", "tag: x", ["tag", "x"]],
    ["a prefix with digits as no field", "n2:x", ["n2", "x"]],
    ["unicode spaces as separators", "a\u00a0b\u3000note:c\u2028d", ["a", "b", "note:c", "d"]],
    ["an operator word cut by a colon", "AND:", ["AND"]],
    ["nothing from an empty text", "", []],
  ])("reads %s", (_, text, expected) => {
    expect(tokenizeQuery(text)).toEqual(expected);
  });

  const helpExamples: Record<string, string[]> = {
    "note:deposition": ["note:deposition"],
    "note:deposition tag:witness tag:2024": ["note:deposition", "tag:witness", "tag:2024"],
    "note:deposition OR note:testimony": ["note:deposition", "OR", "note:testimony"],
    "note:contract AND (tag:draft OR tag:review)": ["note:contract", "AND", "(", "tag:draft", "OR", "tag:review", ")"],
    "note:contract AND NOT tag:archived": ["note:contract", "AND", "NOT", "tag:archived"],
    "note:contract -tag:archived": ["note:contract", "-tag:archived"],
    "tag:urgent OR tag:priority": ["tag:urgent", "OR", "tag:priority"],
    "label:reply": ["label:reply"],
    "n:email OR n:call AND t:client": ["n:email", "OR", "n:call", "AND", "t:client"],
    "type:pdf": ["type:pdf"],
    "created:2024-01..2024-03": ["created:2024-01..2024-03"],
    "modified:>2024-01-01 AND tag:active": ["modified:>2024-01-01", "AND", "tag:active"],
    "project:alpha": ["project:alpha"],
  };

  it.each(searchExamples.map((example) => example.query))("reads the help's example %s", (text) => {
    expect(helpExamples[text]).toBeDefined();
    expect(tokenizeQuery(text)).toEqual(helpExamples[text]);
  });

  it("keeps a surrogate pair whole inside a field value", () => {
    expect(tokenizeQuery("tag:😀x")).toEqual(["tag:😀x"]);
  });
});
