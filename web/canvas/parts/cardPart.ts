// A card as the map draws it: body, header, icon and type, the missing-file mark, the score,
// the name, the folder and, while hovered, the full name under it. The card's pointer
// target and its connection anchors are the card component's own: they are not drawn.

import type { FileNode } from "@contract";
import { cardStyle, fileIcon, NODE_HEIGHT, NODE_WIDTH, nodeLabel, shortLabel, typeText } from "../model";
import type { ScenePart } from "./scenePart";

export interface CardPartState {
  selected: boolean;
  hovered: boolean;
  snapTarget: boolean;
  searchFocus: boolean;
  dimmed: boolean;
  /** The critical-path score, or null when scores are off. */
  score: number | null;
  showIcons: boolean;
  showCritical: boolean;
}

/** The key of the missing-file mark, which takes clicks so that they do not reach the card. */
export const MISSING_MARK = "missing";

/** The hovered name hangs this far below the card's corner. */
const HOVER_LABEL_BOTTOM = 130;

/** A part and the map rows it can paint, shadows, outlines and the hovered name included. */
export interface PaintedPart {
  part: ScenePart;
  top: number;
  bottom: number;
}

export function cardPart(node: FileNode, state: CardPartState): ScenePart {
  return paintedCard(node, state).part;
}

export function paintedCard(node: FileNode, state: CardPartState): PaintedPart {
  const { selected, hovered, snapTarget, searchFocus, score } = state;
  const style = cardStyle({ missing: node.missing, selected, hovered, snapTarget, searchFocus, score });
  const label = nodeLabel(node);
  const children: ScenePart[] = [
    {
      kind: "Rect",
      key: "body",
      attrs: {
        width: NODE_WIDTH,
        height: NODE_HEIGHT,
        cornerRadius: 14,
        fill: style.bodyFill,
        opacity: style.bodyOpacity,
        stroke: style.stroke,
        strokeWidth: style.strokeWidth,
        shadowBlur: style.shadowBlur,
        shadowColor: style.shadowColor,
        shadowOffsetX: 0,
        shadowOffsetY: style.shadowOffsetY,
        shadowForStrokeEnabled: false,
        perfectDrawEnabled: false,
        listening: false,
      },
    },
    {
      kind: "Rect",
      key: "header",
      attrs: {
        width: NODE_WIDTH,
        height: 24,
        cornerRadius: [14, 14, 0, 0],
        fill: style.headerFill,
        stroke: style.headerStroke,
        strokeWidth: 1,
        perfectDrawEnabled: false,
        listening: false,
      },
    },
  ];
  if (state.showIcons) {
    children.push(
      { kind: "Text", key: "icon", attrs: { x: 12, y: 6, text: fileIcon(node.fileType), fontSize: 14, fill: style.iconColor, listening: false } },
      {
        kind: "Text",
        key: "type",
        attrs: { x: 36, y: 6, text: typeText(node.fileType), fontSize: 12, fontStyle: "600", fill: style.headerTextColor, listening: false },
      },
    );
  }
  if (node.missing) {
    children.push({ kind: "Text", key: MISSING_MARK, attrs: { x: 90, y: 6, text: "⚠️", fontSize: 14, fill: "#b91c1c" } });
  }
  if (state.showCritical && score !== null) {
    children.push({
      kind: "Text",
      key: "score",
      attrs: {
        x: 140,
        y: 6,
        width: 52,
        align: "right",
        text: `${score}%`,
        fontSize: 12,
        fontStyle: "700",
        fill: style.headerTextColor,
        listening: false,
      },
    });
  }
  children.push({
    kind: "Text",
    key: "name",
    attrs: { x: 12, y: 34, width: 176, text: shortLabel(label), fontSize: 16, fontStyle: "600", fill: "#0f172a", wrap: "none", listening: false },
  });
  if (node.parentFolder) {
    children.push({
      kind: "Text",
      key: "folder",
      attrs: { x: 12, y: 56, width: 176, text: node.parentFolder, fontSize: 12, fill: "#475569", wrap: "none", ellipsis: true, listening: false },
    });
  }
  if (hovered || snapTarget) {
    children.push({
      kind: "Label",
      key: "hover-label",
      attrs: { x: 100, y: 92, opacity: 0.95, listening: false },
      children: [
        {
          kind: "Tag",
          key: "tag",
          attrs: {
            fill: "#ffffff",
            stroke: "#e2e8f0",
            strokeWidth: 1,
            cornerRadius: 6,
            shadowColor: "rgba(0,0,0,0.1)",
            shadowBlur: 10,
            shadowOffsetY: 4,
            pointerDirection: "up",
            pointerWidth: 10,
            pointerHeight: 6,
          },
        },
        {
          kind: "Text",
          key: "text",
          attrs: { text: label, fill: "#334155", padding: 8, fontSize: 12, fontStyle: "500", align: "center", width: 200, wrap: "none", ellipsis: true },
        },
      ],
    });
  }
  const part: ScenePart = {
    kind: "Group",
    key: String(node.id),
    attrs: { x: node.posX, y: node.posY, opacity: state.dimmed ? 0.35 : 1 },
    children,
  };
  // A shadow fades out within about one and a half times its blur.
  const reach = 1.5 * style.shadowBlur + style.strokeWidth;
  const bottom = Math.max(NODE_HEIGHT + reach + style.shadowOffsetY, hovered || snapTarget ? HOVER_LABEL_BOTTOM : 0);
  return { part, top: node.posY - reach, bottom: node.posY + bottom };
}
