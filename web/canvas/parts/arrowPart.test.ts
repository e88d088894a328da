import { describe, expect, it } from "vitest";
import type { Relationship } from "@contract";
import { arrowStyle } from "../model";
import { anArrow } from "../testing/records";
import { arrowPart, paintedArrow } from "./arrowPart";

const relationship = (changes: Partial<Relationship> = {}): Relationship => anArrow(3, 1, 2, changes);
const path = { start: { x: 0, y: 100 }, control: { x: 150, y: 100 }, end: { x: 300, y: 100 } };
const look = arrowStyle({ selected: false, highlighted: false, dimmed: true }, 2);

describe("arrowPart", () => {
  it("draws the curve through the control point, with a centred label when it has one", () => {
    const part = arrowPart(relationship(), path, look, true, 12);
    expect(part.attrs).toEqual({ opacity: 0.35 });
    expect(part.children?.[0].attrs.points).toEqual([0, 100, 150, 100, 300, 100]);
    expect(part.children?.[1]).toMatchObject({ kind: "Label", centred: true, attrs: { x: 150, y: 100 } });
  });

  it.each([
    ["labels left out", relationship(), false],
    ["no label to show", relationship({ type: "" }), true],
  ])("has no label with %s", (_, shown, showLabels) => {
    expect(arrowPart(shown, path, look, showLabels, 12).children?.map((child) => child.key)).toEqual(["curve"]);
  });

  it("has a head at both ends when two-way", () => {
    expect(arrowPart(relationship({ bidirectional: true }), path, look, true, 12).children?.[0].attrs.pointerAtBeginning).toBe(true);
  });

  it("reaches past a straight curve by its label's half height", () => {
    const painted = paintedArrow(relationship(), path, look, true, 20);
    expect(painted.top).toBeLessThanOrEqual(100 - 16);
    expect(painted.bottom).toBeGreaterThanOrEqual(100 + 16);
  });
});
