// One card on the map. Memoised: it redraws only when its own node or state changes. It
// reports gestures through its handlers and never changes the file node itself.

import type Konva from "konva";
import { memo } from "react";
import { Rect } from "./konvaElements";
import type { FileNode } from "@contract";
import { CardAnchors, type AnchorHandlers } from "./CardAnchors";
import { CardGroup } from "./cardGroup";
import { NODE_HEIGHT, NODE_WIDTH } from "./model";
import { cardPart, MISSING_MARK } from "./parts";
import { PartShapes, type PartProps } from "./PartShape";
import { liftCard, settleCard } from "./cardDragLayer";

export interface CardHandlers extends AnchorHandlers {
  onHover(id: number | null): void;
  onSelect(ids: number[], toggle: boolean): void;
  onOpen(node: FileNode): void;
  onContextMenu(node: FileNode, event: Konva.KonvaEventObject<PointerEvent>): void;
  onDragStart(node: FileNode): void;
  /** Snaps the dragged position and reports it; returns where the card goes. */
  onDragMove(node: FileNode, position: { x: number; y: number }): { x: number; y: number };
  onDragEnd(node: FileNode, position: { x: number; y: number }): { x: number; y: number };
}

export interface NodeCardProps {
  node: FileNode;
  selected: boolean;
  hovered: boolean;
  snapTarget: boolean;
  searchFocus: boolean;
  dimmed: boolean;
  /** One of its anchors is being dragged: the anchors stay while the pointer is elsewhere. */
  anchorDragSource: boolean;
  /** The critical-path score, or null when scores are off. */
  score: number | null;
  handlers: CardHandlers;
}

function setCursor(event: Konva.KonvaEventObject<MouseEvent>, cursor: string) {
  const container = event.target.getStage()?.container();
  if (container) container.style.cursor = cursor;
}

// The missing-file mark keeps its clicks from selecting or opening the card.
const stopBubble = (event: Konva.KonvaEventObject<MouseEvent>) => {
  event.cancelBubble = true;
};
const MISSING_MARK_PROPS: PartProps = { [MISSING_MARK]: { onClick: stopBubble, onDblClick: stopBubble } };

const toggleHeld = (event: MouseEvent | PointerEvent) => event.metaKey || event.ctrlKey;

export const NodeCard = memo(function NodeCard(props: NodeCardProps) {
  const { node, selected, hovered, snapTarget, searchFocus, dimmed, anchorDragSource, score, handlers } = props;
  // The screen always shows icons and scores; only captures may leave them out.
  const card = cardPart(node, { selected, hovered, snapTarget, searchFocus, dimmed, score, showIcons: true, showCritical: true });
  const showHover = hovered || snapTarget;
  const own = (event: Konva.KonvaEventObject<unknown>) => event.target === event.currentTarget;

  return (
    <CardGroup
      {...(card.attrs as Konva.GroupConfig)}
      draggable
      name="node-card"
      onMouseEnter={(event) => {
        handlers.onHover(node.id);
        setCursor(event, "pointer");
      }}
      onMouseLeave={(event) => {
        handlers.onHover(null);
        setCursor(event, "default");
      }}
      onClick={(event) => {
        event.cancelBubble = true;
        if (event.evt.button !== 0) return;
        handlers.onSelect([node.id], toggleHeld(event.evt));
      }}
      onDblClick={(event) => {
        event.cancelBubble = true;
        if (event.evt.button !== 0) return;
        handlers.onOpen(node);
      }}
      onContextMenu={(event) => {
        event.cancelBubble = true;
        event.evt.preventDefault();
        handlers.onSelect([node.id], toggleHeld(event.evt));
        handlers.onContextMenu(node, event);
      }}
      onDragStart={(event) => {
        event.cancelBubble = true;
        if (!own(event)) return;
        liftCard(event.currentTarget);
        handlers.onSelect([node.id], false);
        handlers.onDragStart(node);
      }}
      onDragMove={(event) => {
        event.cancelBubble = true;
        if (!own(event)) return;
        event.currentTarget.position(handlers.onDragMove(node, event.currentTarget.position()));
      }}
      onDragEnd={(event) => {
        event.cancelBubble = true;
        if (!own(event)) return;
        event.currentTarget.position(handlers.onDragEnd(node, event.currentTarget.position()));
        settleCard(event.currentTarget);
      }}
    >
      <Rect x={-20} y={-20} width={NODE_WIDTH + 40} height={NODE_HEIGHT + 40} fill="rgba(0,0,0,0)" />
      <PartShapes parts={card.children ?? []} extra={MISSING_MARK_PROPS} />
      {showHover || anchorDragSource ? <CardAnchors node={node} handlers={handlers} /> : null}
    </CardGroup>
  );
});
