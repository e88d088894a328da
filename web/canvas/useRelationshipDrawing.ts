// Drawing a new relationship: from a card's anchor to the card the pointer is released on.
// It never creates a relationship from a card to itself.

import type Konva from "konva";
import { useCallback, useState, type RefObject } from "react";
import type { FileNode, Id } from "@contract";
import { useLatest } from "../ui";
import { nodeAt, nodeEdgePoint, type Point } from "./model";

export interface TemporaryArrowState {
  start: Point;
  end: Point;
  sourceId: Id;
}

function pointerOnMap(stage: Konva.Stage | null): Point | null {
  const pointer = stage?.getPointerPosition();
  if (!stage || !pointer) return null;
  const scale = stage.scaleX();
  return { x: (pointer.x - stage.x()) / scale, y: (pointer.y - stage.y()) / scale };
}

export function useRelationshipDrawing(
  stageRef: RefObject<Konva.Stage | null>,
  nodes: FileNode[],
  bidirectional: boolean,
  onCreate: ((sourceId: Id, targetId: Id, bidirectional: boolean) => void) | undefined,
) {
  const [arrow, setArrow] = useState<TemporaryArrowState | null>(null);
  const [dropTargetId, setDropTargetId] = useState<Id | null>(null);
  const latest = useLatest({ nodes, bidirectional, onCreate, arrow });

  const start = useCallback(
    (node: FileNode) => {
      const p = pointerOnMap(stageRef.current);
      if (!p) return;
      setArrow({ start: nodeEdgePoint(p, node), end: p, sourceId: node.id });
      setDropTargetId(null);
    },
    [stageRef],
  );

  const move = useCallback(() => {
    const p = pointerOnMap(stageRef.current);
    const current = latest.current.arrow;
    if (!p || !current) return;
    setArrow({ ...current, end: p });
    setDropTargetId(nodeAt(latest.current.nodes, p, current.sourceId)?.id ?? null);
  }, [latest, stageRef]);

  const end = useCallback(() => {
    const p = pointerOnMap(stageRef.current);
    const { arrow: current, nodes: list, onCreate: create, bidirectional: twoWay } = latest.current;
    setArrow(null);
    setDropTargetId(null);
    if (!p || !current) return;
    // The source counts here: releasing where it lies on top of another card creates nothing.
    const target = nodeAt(list, p);
    if (target && target.id !== current.sourceId) create?.(current.sourceId, target.id, twoWay);
  }, [latest, stageRef]);

  /** Where the temporary arrow ends: on the drop target's edge while there is one. */
  const shownEnd = (byId: ReadonlyMap<Id, FileNode>): Point | null => {
    if (!arrow) return null;
    const target = dropTargetId !== null ? byId.get(dropTargetId) : undefined;
    return target ? nodeEdgePoint(arrow.end, target) : arrow.end;
  };

  return { arrow, dropTargetId, start, move, end, shownEnd };
}
