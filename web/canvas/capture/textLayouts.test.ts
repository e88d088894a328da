// @vitest-environment node
import { describe, expect, it } from "vitest";
import Konva from "konva/lib/Core";
import { Text } from "konva/lib/shapes/Text";
import { shareTextLayouts } from "./textLayouts";

// A measuring canvas of 7 units a character, counting what it measures.
let measured = 0;
Konva.Util.createCanvasElement = () =>
  ({
    style: {},
    getContext: () => ({
      save() {},
      restore() {},
      measureText: (text: string) => {
        measured++;
        return { width: 7 * [...text].length, fontBoundingBoxAscent: 10, fontBoundingBoxDescent: 3 };
      },
    }),
  }) as unknown as HTMLCanvasElement;

const folder = { text: "/cases/2024/some/long/folder/of/papers", fontSize: 12, width: 176, wrap: "none", ellipsis: true };
const CASES: [string, Record<string, unknown>][] = [
  ["a folder cut with an ellipsis", folder],
  ["the same folder, narrower", { ...folder, width: 100 }],
  ["the same folder, larger", { ...folder, fontSize: 16 }],
  ["the same folder, padded", { ...folder, padding: 8 }],
  ["another folder", { ...folder, text: "/cases/2025/other" }],
  ["a label on two lines", { text: "cites\nrelies on", fontSize: 12, padding: 6, align: "center" }],
];

const layoutOf = (text: Text) => ({ lines: text.textArr, width: text.getTextWidth(), height: text.getTextHeight() });

describe("shared text layouts", () => {
  // Laid out before sharing starts: what each text gives on its own.
  const alone = CASES.map(([, attrs]) => layoutOf(new Text(attrs)));
  shareTextLayouts();
  // Laid out once in a shuffled order, so that each case has others already known.
  for (const [, attrs] of [...CASES].reverse()) new Text({ ...attrs, x: 500, y: 500 });

  it.each(CASES.map(([name, attrs], i) => [name, attrs, i] as const))("%s is laid out as on its own", (_, attrs, i) => {
    measured = 0;
    const text = new Text({ ...attrs, x: 12 * i, y: 56 });
    expect(measured).toBe(0);
    expect(layoutOf(text)).toEqual(alone[i]);
  });

  it("a text whose attributes change is laid out anew", () => {
    const text = new Text({ ...folder, x: 3 });
    text.width(100);
    expect(layoutOf(text)).toEqual(alone[1]);
  });
});
