import { describe, expect, it } from "vitest";
import { commonPathPrefix, relativeEntryPath, safeSegments } from "./bundlePaths";

describe("commonPathPrefix", () => {
  it.each([
    [[], ""],
    [["/Users/me/Case/a.pdf", "/Users/me/Case/b/c.txt"], "/Users/me/Case/"],
    [["/Users/me/Case/a.pdf"], "/Users/me/Case/a.pdf/"],
    [["/Users/me/Case", "/Users/me/Case/a.pdf"], "/Users/me/Case/"],
    [["/Users/a", "/Volumes/b"], ""],
    [["C:\\Data\\x.txt", "C:\\Data\\y\\z.txt"], "/C:/Data/"],
    [["/a//b/c", "/a/b/d"], "/a/b/"],
    [["/a/bc", "/a/b"], "/a/"],
  ])("of %j is %j", (paths, prefix) => {
    expect(commonPathPrefix(paths)).toBe(prefix);
  });
});

describe("the relative path of an entry", () => {
  it.each([
    [{ path: "/Users/me/Case/a.pdf" }, "/Users/me/Case/", "a.pdf"],
    [{ path: "/Users/me/Case/b/c.txt" }, "/Users/me/Case/", "b/c.txt"],
    [{ path: "/Users/me/Case/a.pdf" }, "/Users/me/Case/a.pdf/", "Users/me/Case/a.pdf"],
    [{ path: "/Users/me/Case" }, "/Users/me/Case/", "Users/me/Case"],
    [{ path: "/Users/x" }, "", "Users/x"],
    [{ path: "C:\\Data\\y\\z.txt" }, "/C:/Data/", "C:/Data/y/z.txt"],
    [{ path: "", fileName: "note.md" }, "", "note.md"],
    [{ path: null, fileName: "", nodeId: 7 }, "", "file-7"],
    [{}, "", "file-"],
  ])("of %j under %j is %j", (entry, prefix, relative) => {
    expect(relativeEntryPath(entry, prefix)).toBe(relative);
  });
});

describe("safeSegments", () => {
  it.each([
    ["a.pdf", ["a.pdf"]],
    ["b/c.txt", ["b", "c.txt"]],
    ["b/./c.txt", ["b", "c.txt"]],
    ["b//c.txt", ["b", "c.txt"]],
    ["..", null],
    ["a/../../etc/passwd", null],
    ["a/..", null],
    ["../x", null],
    ["a\0b", null],
    [".", null],
    ["./", null],
    ["..a/b..", ["..a", "b.."]],
  ])("of %j is %j", (relative, segments) => {
    expect(safeSegments(relative)).toEqual(segments);
  });
});
