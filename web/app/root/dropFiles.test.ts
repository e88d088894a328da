import { describe, expect, it } from "vitest";
import { isDotFile, planDrop } from "./dropFiles";

describe("dropped files", () => {
  it("places visible files 26 units apart from the drop point, in the given order", () => {
    const plan = planDrop(["/a/one.pdf", "/a/two.txt", "C:\\b\\three.md"], { x: 10, y: -4 });
    expect(plan.inputs).toEqual([
      { path: "/a/one.pdf", posX: 10, posY: -4 },
      { path: "/a/two.txt", posX: 36, posY: 22 },
      { path: "C:\\b\\three.md", posX: 62, posY: 48 },
    ]);
    expect(plan.refusedDotFiles).toBe(false);
  });

  it("refuses dot files and ignores bare names without placing a gap for them", () => {
    const plan = planDrop(["/a/.DS_Store", "notes.txt", "", "/a/kept.pdf"], { x: 0, y: 0 });
    expect(plan.inputs).toEqual([{ path: "/a/kept.pdf", posX: 0, posY: 0 }]);
    expect(plan.refusedDotFiles).toBe(true);
    expect(planDrop(["/a/.hidden", "C:\\x\\.git"], { x: 0, y: 0 })).toEqual({ inputs: [], refusedDotFiles: true });
  });

  it.each([
    ["/a/.env", true],
    ["C:\\a\\.git", true],
    ["/a/.config/file", false],
    ["/a/folder/", false],
    ["/a/file.txt", false],
  ])("%s is a dot file: %s", (path, dot) => {
    expect(isDotFile(path)).toBe(dot);
  });
});
