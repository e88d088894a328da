import { describe, expect, it } from "vitest";
import { addTypedTerms, removeTerm, sensitiveTermPattern } from "./terms";

describe("typed privilege terms", () => {
  it.each([
    ["two terms, a piece with a foreign character and an empty piece", [], "a, b, c#d,,A", ["a", "b"]],
    ["a repeat of a chip in another case adds nothing", ["Secret"], "secret", ["Secret"]],
    ["new terms go after the chips, in typed order", ["x"], " z , y ", ["x", "z", "y"]],
    ["letters of any script, digits and the allowed marks", [], "Müller & Co., O'Brien, ß-2_x.y, 机密", ["Müller & Co.", "O'Brien", "ß-2_x.y", "机密"]],
    ["only commas and blanks", ["keep"], " , ,, ", ["keep"]],
    ["markup and separators outside the set", [], "<b>, a/b, a;b, a*", []],
  ])("%s", (_case, chips, typed, expected) => {
    expect(addTypedTerms(chips, typed)).toEqual(expected);
  });

  it("never changes the chips it was given", () => {
    const chips = ["a"];
    addTypedTerms(chips, "b");
    removeTerm(chips, "a");
    expect(chips).toEqual(["a"]);
  });

  it("removes exactly the chip asked for", () => {
    expect(removeTerm(["work product", "work", "legal"], "work")).toEqual(["work product", "legal"]);
  });

  it("accepts white space inside a term but not an empty one", () => {
    expect(sensitiveTermPattern.test("do not distribute")).toBe(true);
    expect(sensitiveTermPattern.test("")).toBe(false);
  });
});
