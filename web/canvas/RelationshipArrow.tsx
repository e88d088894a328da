// One relationship drawn as a curve through its two card edges and its control point. It
// reports clicks through its handlers and never changes its relationship itself.

import type Konva from "konva";
import { memo, useLayoutEffect, useMemo, useRef } from "react";
import { Arrow, Group, Label, Tag, Text } from "react-konva";
import type { Relationship } from "@contract";
import type { ArrowPath, ArrowStyle } from "./model";

export interface ArrowHandlers {
  onSelect(id: number): void;
  onRequestLabel(id: number, clientPoint: { x: number; y: number }): void;
  onContextMenu(id: number, event: Konva.KonvaEventObject<PointerEvent>): void;
}

interface RelationshipArrowProps {
  relationship: Relationship;
  path: ArrowPath;
  look: ArrowStyle;
  showLabel: boolean;
  fontSize: number;
  handlers: ArrowHandlers;
}

function ArrowLabel({ x, y, text, fontSize }: { x: number; y: number; text: string; fontSize: number }) {
  const label = useRef<Konva.Label>(null);
  useLayoutEffect(() => {
    const node = label.current;
    if (!node) return;
    // Centred on the control point whatever the text's width.
    node.offsetX(node.width() / 2);
    node.offsetY(node.height() / 2);
  }, [text, fontSize]);
  return (
    <Label ref={label} x={x} y={y} listening={false}>
      <Tag fill="rgba(255,255,255,0.9)" stroke="#cbd5e1" strokeWidth={1} cornerRadius={6} />
      <Text text={text} fontSize={fontSize} fill="#0f172a" padding={6} align="center" />
    </Label>
  );
}

export const RelationshipArrow = memo(function RelationshipArrow(props: RelationshipArrowProps) {
  const { relationship, path, look, showLabel, fontSize, handlers } = props;
  const { start, control, end } = path;
  const id = relationship.id;
  const points = useMemo(() => [start.x, start.y, control.x, control.y, end.x, end.y], [start, control, end]);
  return (
    <Group opacity={look.opacity}>
      <Arrow
        points={points}
        tension={0.5}
        stroke={look.colour}
        fill={look.colour}
        strokeWidth={look.width}
        pointerLength={look.headSize}
        pointerWidth={look.headSize}
        pointerAtBeginning={relationship.bidirectional}
        hitStrokeWidth={20}
        perfectDrawEnabled={false}
        onClick={(event) => {
          event.cancelBubble = true;
          if (event.evt.button !== 0) return;
          handlers.onSelect(id);
        }}
        onDblClick={(event) => {
          event.cancelBubble = true;
          handlers.onSelect(id);
          handlers.onRequestLabel(id, { x: event.evt.clientX, y: event.evt.clientY });
        }}
        onContextMenu={(event) => {
          event.cancelBubble = true;
          event.evt.preventDefault();
          handlers.onSelect(id);
          handlers.onContextMenu(id, event);
        }}
      />
      {showLabel && relationship.type ? <ArrowLabel x={control.x} y={control.y} text={relationship.type} fontSize={fontSize} /> : null}
    </Group>
  );
});
