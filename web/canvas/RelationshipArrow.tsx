// One relationship drawn as a curve through its two card edges and its control point. It
// reports clicks through its handlers and never changes its relationship itself.

import type Konva from "konva";
import { memo, useMemo } from "react";
import { Group } from "./konvaElements";
import type { Relationship } from "@contract";
import type { ArrowPath, ArrowStyle } from "./model";
import { ARROW_CURVE, arrowPart } from "./parts";
import { PartShapes, type PartProps } from "./PartShape";

export interface ArrowHandlers {
  onSelect(id: number): void;
  onRequestLabel(id: number, clientPoint: { x: number; y: number }): void;
  onContextMenu(id: number, event: Konva.KonvaEventObject<PointerEvent>): void;
}

interface RelationshipArrowProps {
  relationship: Relationship;
  path: ArrowPath;
  look: ArrowStyle;
  fontSize: number;
  handlers: ArrowHandlers;
}

export const RelationshipArrow = memo(function RelationshipArrow(props: RelationshipArrowProps) {
  const { relationship, path, look, fontSize, handlers } = props;
  const id = relationship.id;
  // The screen always shows labels; only captures may leave them out.
  const arrow = useMemo(() => arrowPart(relationship, path, look, true, fontSize), [relationship, path, look, fontSize]);
  const curveProps = useMemo<PartProps>(
    () => ({
      [ARROW_CURVE]: {
        onClick: (event: Konva.KonvaEventObject<MouseEvent>) => {
          event.cancelBubble = true;
          if (event.evt.button !== 0) return;
          handlers.onSelect(id);
        },
        onDblClick: (event: Konva.KonvaEventObject<MouseEvent>) => {
          event.cancelBubble = true;
          handlers.onSelect(id);
          handlers.onRequestLabel(id, { x: event.evt.clientX, y: event.evt.clientY });
        },
        onContextMenu: (event: Konva.KonvaEventObject<PointerEvent>) => {
          event.cancelBubble = true;
          event.evt.preventDefault();
          handlers.onSelect(id);
          handlers.onContextMenu(id, event);
        },
      },
    }),
    [handlers, id],
  );
  return (
    <Group {...(arrow.attrs as Konva.GroupConfig)}>
      <PartShapes parts={arrow.children ?? []} extra={curveProps} />
    </Group>
  );
});
