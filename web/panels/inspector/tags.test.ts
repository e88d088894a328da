import { describe, expect, it } from "vitest";
import { addTypedTags, joinTags, parseTags, removeTag, TAG_PATTERN } from "./tags";

describe("parseTags", () => {
  it.each([
    [null, []],
    ["", []],
    ["draft", ["draft"]],
    [" a , b,,c ,", ["a", "b", "c"]],
  ])("%j reads as %j", (text, tags) => {
    expect(parseTags(text)).toEqual(tags);
  });

  it("round-trips through the stored text", () => {
    expect(joinTags(parseTags("draft,a,b"))).toBe("draft,a,b");
    expect(joinTags([])).toBe("");
  });
});

describe("TAG_PATTERN", () => {
  it.each(["draft", "Q3-2024", "a_b", "R&D", "O'Brien", "v1.2", "ñandú", "東京", "٣"])("admits %s", (tag) => {
    expect(TAG_PATTERN.test(tag)).toBe(true);
  });

  it.each(["c#d", "a/b", "a b", "", "tag!", "x@y", "50%"])("refuses %j", (tag) => {
    expect(TAG_PATTERN.test(tag)).toBe(false);
  });
});

describe("addTypedTags", () => {
  it("adds each valid piece of text separated by commas or white space, keeping the first spelling", () => {
    expect(addTypedTags(["draft"], "a,b,,c#d,Draft")).toEqual(["draft", "a", "b"]);
    expect(addTypedTags([], "  one two\tthree,\n four  ")).toEqual(["one", "two", "three", "four"]);
    expect(addTypedTags(["x"], "y y Y x")).toEqual(["x", "y"]);
  });

  it("adds nothing for blank text or only invalid pieces", () => {
    expect(addTypedTags(["keep"], "   ")).toEqual(["keep"]);
    expect(addTypedTags(["keep"], "a/b, #x")).toEqual(["keep"]);
  });
});

describe("removeTag", () => {
  it("removes every tag equal to the chip and no other spelling", () => {
    expect(removeTag(["a", "b", "a", "A"], "a")).toEqual(["b", "A"]);
    expect(removeTag(["only"], "only")).toEqual([]);
  });
});
