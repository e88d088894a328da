// The control handle of the selected relationship: dragging it bends the curve. It appears
// under the pointer after the first click of a double click on the arrow's middle, so it
// passes a double click on to the arrow and never swallows it.

import type Konva from "konva";
import { memo } from "react";
import { Circle } from "./konvaElements";
import type { FileNode, Id, Relationship } from "@contract";
import { nodeCenter, relationshipControlPoint } from "./model";
import { controlHandlePart } from "./parts";

export interface RelationshipHandlesProps {
  relationships: Relationship[];
  nodesById: ReadonlyMap<Id, FileNode>;
  selectedId: Id | null;
  onUpdate?(id: Id, changes: { controlX: number; controlY: number }, final: boolean): void;
  /** The arrow's own double-click action: the label picker at this client point. */
  onRequestLabel?(id: Id, clientPoint: { x: number; y: number }): void;
}

export const RelationshipHandles = memo(function RelationshipHandles(props: RelationshipHandlesProps) {
  const { relationships, nodesById, selectedId, onUpdate, onRequestLabel } = props;
  if (selectedId === null) return null;
  const relationship = relationships.find((r) => r.id === selectedId);
  const source = relationship && nodesById.get(relationship.sourceId);
  const target = relationship && nodesById.get(relationship.targetId);
  if (!relationship || !source || !target) return null;

  const point = relationshipControlPoint(relationship, source, target);
  const report = (x: number, y: number, final: boolean) => {
    const a = nodeCenter(source);
    const b = nodeCenter(target);
    onUpdate?.(relationship.id, { controlX: x - (a.x + b.x) / 2, controlY: y - (a.y + b.y) / 2 }, final);
  };

  return (
    <Circle
      {...(controlHandlePart(point).attrs as Konva.CircleConfig)}
      hitStrokeWidth={32}
      draggable
      onMouseDown={(event) => {
        event.cancelBubble = true;
      }}
      onClick={(event) => {
        event.cancelBubble = true;
        // The page's click count spans both targets: the first click may have hit the arrow.
        if (event.evt.button === 0 && event.evt.detail === 2) {
          onRequestLabel?.(relationship.id, { x: event.evt.clientX, y: event.evt.clientY });
        }
      }}
      onDragStart={(event) => {
        event.cancelBubble = true;
      }}
      onDragMove={(event) => {
        event.cancelBubble = true;
        report(event.target.x(), event.target.y(), false);
      }}
      onDragEnd={(event) => {
        event.cancelBubble = true;
        report(event.target.x(), event.target.y(), true);
      }}
    />
  );
});
