import { describe, expect, it } from "vitest";
import { lastKnownFolder } from "./lastKnownFolder";

describe("last known folder", () => {
  it.each([
    ["/Users/me/docs/file.pdf", "/Users/me/docs"],
    ["C:\\Users\\me\\file.pdf", "C:\\Users\\me"],
    ["C:\\Users\\me/sub/file.pdf", "C:\\Users"],
    ["file.pdf", ""],
  ])("of %s is %s", (path, folder) => {
    expect(lastKnownFolder(path)).toBe(folder);
  });
});
