// The control handle of the selected relationship: dragging it bends the curve.

import { memo } from "react";
import { Circle } from "react-konva";
import type { FileNode, Id, Relationship } from "../app/types";
import { nodeCenter, relationshipControlPoint } from "./geometry";

export interface RelationshipHandlesProps {
  relationships: Relationship[];
  nodesById: ReadonlyMap<Id, FileNode>;
  selectedId: Id | null;
  onUpdate?(id: Id, changes: { controlX: number; controlY: number }, final: boolean): void;
}

export const RelationshipHandles = memo(function RelationshipHandles(props: RelationshipHandlesProps) {
  const { relationships, nodesById, selectedId, onUpdate } = props;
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
      name="relationship-control"
      x={point.x}
      y={point.y}
      radius={6}
      fill="#3b82f6"
      stroke="#ffffff"
      strokeWidth={1.5}
      hitStrokeWidth={32}
      draggable
      onMouseDown={(event) => {
        event.cancelBubble = true;
      }}
      onClick={(event) => {
        event.cancelBubble = true;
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
