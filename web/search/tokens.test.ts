import { describe, expect, it } from "vitest";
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

  it("keeps a surrogate pair whole inside a field value", () => {
    expect(tokenizeQuery("tag:😀x")).toEqual(["tag:😀x"]);
  });
});
