import { describe, expect, it } from "vitest";
import { prettyJsonPieces } from "./prettyJson";

describe("prettyJsonPieces", () => {
  it.each<[string, unknown]>([
    ["a number", 0.1 + 0.2],
    ["minus zero and a large number", [-0, 1e21, -1.5e-7]],
    ["a string that needs escapes", 'Ünïcode "quoted" \\ tab\t line\n end \u2028 \u0001 😀'],
    ["null and booleans", [null, true, false]],
    ["empty containers", { a: [], b: {}, c: [[], [{}]] }],
    ["nesting", { project: { name: "Plan", pan: { x: 1, y: -2 } }, files: [{ path: "/a", contentBase64: "YQ==" }, { path: "/b", contentBase64: null }] }],
    ["keys in their order, numeric ones first as JSON has them", { b: 1, a: 2, 10: 3, 2: 4 }],
    ["members left out as JSON leaves them", { kept: 1, gone: undefined, alsoGone: () => 1 }],
  ])("gives JSON's own two-space text for %s", (_, value) => {
    expect([...prettyJsonPieces(value)].join("")).toBe(JSON.stringify(value, null, 2));
  });

  it("never puts a long value and its neighbours into one piece", () => {
    const content = "A".repeat(100_000);
    const pieces = [...prettyJsonPieces({ files: [{ contentBase64: content }, { contentBase64: content }] })];
    expect(Math.max(...pieces.map((piece) => piece.length))).toBe(content.length + 2);
  });
});
