// The four connection anchors of a hovered card; dragging one starts a relationship. An
// anchor only carries the gesture: it never moves off its card for good.

import type Konva from "konva";
import { memo } from "react";
import { Group, Line, Rect } from "./konvaElements";
import type { FileNode } from "@contract";

export type AnchorName = "top" | "right" | "bottom" | "left";

type KonvaPointerEvent = Konva.KonvaEventObject<MouseEvent | TouchEvent | DragEvent>;

export interface AnchorHandlers {
  /** A press on an anchor: the card keeps its anchors until the press ends. */
  onAnchorPress(node: FileNode): void;
  onAnchorDragStart(node: FileNode, anchor: AnchorName, event: KonvaPointerEvent): void;
  onAnchorDragMove(event: KonvaPointerEvent): void;
  onAnchorDragEnd(event: KonvaPointerEvent): void;
}

const ANCHORS: ReadonlyArray<{ name: AnchorName; x: number; y: number; points: number[] }> = [
  { name: "top", x: 100, y: -12, points: [-10, 3, 0, -14, 10, 3, 0, -6] },
  { name: "right", x: 212, y: 40, points: [-3, -10, 14, 0, -3, 10, 6, 0] },
  { name: "bottom", x: 100, y: 92, points: [-10, -3, 0, 14, 10, -3, 0, 6] },
  { name: "left", x: -12, y: 40, points: [3, -10, -14, 0, 3, 10, -6, 0] },
];

function setCursor(event: Konva.KonvaEventObject<MouseEvent>, cursor: string) {
  const container = event.target.getStage()?.container();
  if (container) container.style.cursor = cursor;
}

function grow(group: Konva.Node, scale: number) {
  group.to({ scaleX: scale, scaleY: scale, duration: 0.08 });
}

export const CardAnchors = memo(function CardAnchors({ node, handlers }: { node: FileNode; handlers: AnchorHandlers }) {
  return (
    <>
      {ANCHORS.map((anchor) => (
        <Group
          key={anchor.name}
          name={`anchor-${anchor.name}`}
          x={anchor.x}
          y={anchor.y}
          draggable
          onMouseDown={() => handlers.onAnchorPress(node)}
          onTouchStart={() => handlers.onAnchorPress(node)}
          onMouseEnter={(event) => {
            setCursor(event, "crosshair");
            grow(event.currentTarget, 1.3);
          }}
          onMouseLeave={(event) => {
            setCursor(event, "default");
            grow(event.currentTarget, 1);
          }}
          onDragStart={(event) => {
            event.cancelBubble = true;
            event.currentTarget.visible(false);
            handlers.onAnchorDragStart(node, anchor.name, event);
          }}
          onDragMove={(event) => {
            event.cancelBubble = true;
            handlers.onAnchorDragMove(event);
          }}
          onDragEnd={(event) => {
            event.cancelBubble = true;
            handlers.onAnchorDragEnd(event);
            // The anchor only carries the gesture: it goes back to its place on the card.
            event.currentTarget.position({ x: anchor.x, y: anchor.y });
            event.currentTarget.visible(true);
          }}
          onClick={(event) => {
            event.cancelBubble = true;
          }}
        >
          <Rect x={-16} y={-16} width={32} height={32} fill="rgba(0,0,0,0)" />
          <Line points={anchor.points} closed fill="#475569" listening={false} perfectDrawEnabled={false} />
        </Group>
      ))}
    </>
  );
});
