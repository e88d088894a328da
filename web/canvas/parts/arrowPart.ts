// A relationship as the map draws it: the curve with its head (two heads when two-way)
// and, when labels are shown and it has one, its label centred on the control point. The
// arrow's pointer handlers are the arrow component's own.

import type { Relationship } from "@contract";
import { arrowBox, type ArrowPath, type ArrowStyle } from "../model";
import { ARROW_TENSION } from "../model/captureBox";
import type { PaintedPart } from "./cardPart";
import type { ScenePart } from "./scenePart";

/** The key of the curve, which takes the arrow's clicks. */
export const ARROW_CURVE = "curve";

const LABEL_PADDING = 6;

/** The label's text attributes; its outline takes the text's size. */
export function arrowLabelText(text: string, fontSize: number) {
  return { text, fontSize, fill: "#0f172a", padding: LABEL_PADDING, align: "center" };
}

export function arrowPart(relationship: Relationship, path: ArrowPath, look: ArrowStyle, showLabel: boolean, fontSize: number): ScenePart {
  const { start, control, end } = path;
  const children: ScenePart[] = [
    {
      kind: "Arrow",
      key: ARROW_CURVE,
      attrs: {
        points: [start.x, start.y, control.x, control.y, end.x, end.y],
        tension: ARROW_TENSION,
        stroke: look.colour,
        fill: look.colour,
        strokeWidth: look.width,
        pointerLength: look.headSize,
        pointerWidth: look.headSize,
        pointerAtBeginning: relationship.bidirectional,
        hitStrokeWidth: 20,
        perfectDrawEnabled: false,
      },
    },
  ];
  if (showLabel && relationship.type) {
    children.push({
      kind: "Label",
      key: "label",
      centred: true,
      attrs: { x: control.x, y: control.y, listening: false },
      children: [
        { kind: "Tag", key: "tag", attrs: { fill: "rgba(255,255,255,0.9)", stroke: "#cbd5e1", strokeWidth: 1, cornerRadius: 6 } },
        { kind: "Text", key: "text", attrs: arrowLabelText(relationship.type, fontSize) },
      ],
    });
  }
  return { kind: "Group", key: String(relationship.id), attrs: { opacity: look.opacity }, children };
}

/** The arrow and the map rows it can paint: the curve's box, its heads and its label. */
export function paintedArrow(
  relationship: Relationship,
  path: ArrowPath,
  look: ArrowStyle,
  showLabel: boolean,
  fontSize: number,
): PaintedPart {
  const box = arrowBox(path);
  const reach = Math.max(look.headSize + look.width, fontSize / 2 + LABEL_PADDING + 2);
  return { part: arrowPart(relationship, path, look, showLabel, fontSize), top: box.top - reach, bottom: box.bottom + reach };
}
