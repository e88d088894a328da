// Draws the open project's cards and turns pointer work on them into callbacks. Cards far
// outside the view are left out (bounds null draws every card, as captures need): the
// layer filters once per change of the list or the bounds and makes elements only for the
// cards it keeps, so a frame costs what is visible. It never leaves out the hovered card or
// the one a relationship is drawn from.

import type Konva from "konva";
import { memo, useMemo, useState } from "react";
import type { FileNode, Id } from "@contract";
import { useLatest } from "../ui";
import type { AnchorName } from "./CardAnchors";
import { GRID_SIZE, snapPosition, visibleCards, type Bounds, type Point } from "./model";
import { NodeCard, type CardHandlers } from "./NodeCard";

type KonvaPointerEvent = Konva.KonvaEventObject<MouseEvent | TouchEvent | DragEvent>;

export interface FileNodesLayerProps {
  nodes: FileNode[];
  selectedIds: ReadonlySet<Id>;
  snapToGrid: boolean;
  gridVisible: boolean;
  gridSize?: number;
  snapTargetId?: Id | null;
  highlightIds?: ReadonlySet<Id> | null;
  searchFocusNodeId?: Id | null;
  criticalScores?: ReadonlyMap<Id, number> | null;
  bounds: Bounds | null;
  onSelect?(ids: Id[], toggle: boolean): void;
  onOpen?(node: FileNode): void;
  onDragStart?(node: FileNode): void;
  onDragMove?(node: FileNode, position: Point): void;
  onDragEnd?(node: FileNode, position: Point): void;
  onContextMenu?(node: FileNode, event: Konva.KonvaEventObject<PointerEvent>): void;
  onAnchorDragStart?(node: FileNode, anchor: AnchorName, event: KonvaPointerEvent): void;
  onAnchorDragMove?(event: KonvaPointerEvent): void;
  onAnchorDragEnd?(event: KonvaPointerEvent): void;
}

export const FileNodesLayer = memo(function FileNodesLayer(props: FileNodesLayerProps) {
  const { nodes, selectedIds, snapTargetId = null, highlightIds = null } = props;
  const { searchFocusNodeId = null } = props;
  const { criticalScores = null, bounds } = props;
  const [hoveredId, setHoveredId] = useState<Id | null>(null);
  // The card whose anchor is pressed keeps its anchors while the pointer draws the
  // relationship elsewhere: removing them would end the drag.
  const [anchorSourceId, setAnchorSourceId] = useState<Id | null>(null);
  const latest = useLatest(props);

  // One handler object for every card, so that memoised cards skip unchanged renders.
  const handlers = useMemo<CardHandlers>(() => {
    const snapped = (position: Point) => {
      const { snapToGrid, gridVisible, gridSize = GRID_SIZE } = latest.current;
      return snapPosition(position, snapToGrid, gridVisible, gridSize);
    };
    return {
      onHover: setHoveredId,
      onSelect: (ids, toggle) => latest.current.onSelect?.(ids, toggle),
      onOpen: (node) => latest.current.onOpen?.(node),
      onContextMenu: (node, event) => latest.current.onContextMenu?.(node, event),
      onDragStart: (node) => latest.current.onDragStart?.(node),
      onDragMove: (node, position) => {
        const place = snapped(position);
        latest.current.onDragMove?.(node, place);
        return place;
      },
      onDragEnd: (node, position) => {
        const place = snapped(position);
        latest.current.onDragEnd?.(node, place);
        return place;
      },
      onAnchorPress: (node) => {
        setAnchorSourceId(node.id);
        const release = () => {
          window.removeEventListener("mouseup", release);
          window.removeEventListener("touchend", release);
          setAnchorSourceId(null);
        };
        window.addEventListener("mouseup", release);
        window.addEventListener("touchend", release);
      },
      onAnchorDragStart: (node, anchor, event) => latest.current.onAnchorDragStart?.(node, anchor, event),
      onAnchorDragMove: (event) => latest.current.onAnchorDragMove?.(event),
      onAnchorDragEnd: (event) => latest.current.onAnchorDragEnd?.(event),
    };
  }, [latest]);

  // The hovered card and the one drawing a relationship stay even outside the bounds.
  const shown = useMemo(
    () => visibleCards(nodes, bounds, (id) => id === hoveredId || id === anchorSourceId),
    [nodes, bounds, hoveredId, anchorSourceId],
  );

  return (
    <>
      {shown.map((node) => {
        const anchorDragSource = anchorSourceId === node.id;
        const score = criticalScores ? (criticalScores.get(node.id) ?? 0) : null;
        return (
          <NodeCard
            key={node.id}
            node={node}
            selected={selectedIds.has(node.id)}
            hovered={hoveredId === node.id}
            snapTarget={snapTargetId === node.id}
            searchFocus={searchFocusNodeId === node.id}
            dimmed={highlightIds ? !highlightIds.has(node.id) : false}
            anchorDragSource={anchorDragSource}
            score={score}
            handlers={handlers}
          />
        );
      })}
    </>
  );
});
