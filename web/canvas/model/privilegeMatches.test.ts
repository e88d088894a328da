import { describe, expect, it } from "vitest";
import { privilegeMatches } from "./privilegeMatches";

const node = (id: number, filePath: string, tags: string | null = null) => ({ id, filePath, tags });
const on = { matchPaths: true, matchTags: true };

describe("privilegeMatches", () => {
  it("takes terms literally and ignores case", () => {
    const nodes = [node(1, "/x/A.B.txt"), node(2, "/x/axb.txt"), node(3, "/x/Memo (draft).pdf")];
    const matches = privilegeMatches(nodes, { ...on, terms: ["a.b", "(DRAFT)"] });
    expect([...matches]).toEqual([
      [1, true],
      [2, false],
      [3, true],
    ]);
  });

  it("matches by path, by tags or both as the flags say", () => {
    const nodes = [node(1, "/cases/attorney.pdf"), node(2, "/cases/plain.pdf", "Attorney, review"), node(3, "/cases/other.pdf", "")];
    const terms = ["attorney"];
    expect([...privilegeMatches(nodes, { ...on, terms })]).toEqual([[1, true], [2, true], [3, false]]);
    expect([...privilegeMatches(nodes, { matchPaths: true, matchTags: false, terms })]).toEqual([[1, true], [2, false], [3, false]]);
    expect([...privilegeMatches(nodes, { matchPaths: false, matchTags: true, terms })]).toEqual([[1, false], [2, true], [3, false]]);
  });

  it.each([
    ["both flags off", { matchPaths: false, matchTags: false, terms: ["attorney"] }],
    ["only empty terms", { ...on, terms: ["", ""] }],
    ["no terms", { ...on, terms: [] }],
  ])("matches nothing with %s", (_, rules) => {
    expect(privilegeMatches([node(1, "/attorney.pdf", "attorney")], rules).size).toBe(0);
  });
});
