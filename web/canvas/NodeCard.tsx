// One card on the map. Memoised: it redraws only when its own node or state changes. It
// reports gestures through its handlers and never changes the file node itself.

import type Konva from "konva";
import { memo } from "react";
import { Label, Rect, Tag, Text } from "react-konva";
import type { FileNode } from "@contract";
import { CardAnchors, type AnchorHandlers } from "./CardAnchors";
import { CardGroup } from "./cardGroup";
import { cardStyle, fileIcon, NODE_HEIGHT, NODE_WIDTH, nodeLabel, shortLabel, typeText } from "./model";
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
  showIcons: boolean;
  showCritical: boolean;
  handlers: CardHandlers;
}

function setCursor(event: Konva.KonvaEventObject<MouseEvent>, cursor: string) {
  const container = event.target.getStage()?.container();
  if (container) container.style.cursor = cursor;
}

const toggleHeld = (event: MouseEvent | PointerEvent) => event.metaKey || event.ctrlKey;

export const NodeCard = memo(function NodeCard(props: NodeCardProps) {
  const { node, selected, hovered, snapTarget, searchFocus, dimmed, anchorDragSource, score, showIcons, showCritical, handlers } =
    props;
  const style = cardStyle({ missing: node.missing, selected, hovered, snapTarget, searchFocus, score });
  const showHover = hovered || snapTarget;
  const label = nodeLabel(node);
  const own = (event: Konva.KonvaEventObject<unknown>) => event.target === event.currentTarget;

  return (
    <CardGroup
      x={node.posX}
      y={node.posY}
      opacity={dimmed ? 0.35 : 1}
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
      <Rect
        width={NODE_WIDTH}
        height={NODE_HEIGHT}
        cornerRadius={14}
        fill={style.bodyFill}
        opacity={style.bodyOpacity}
        stroke={style.stroke}
        strokeWidth={style.strokeWidth}
        shadowBlur={style.shadowBlur}
        shadowColor={style.shadowColor}
        shadowOffsetX={0}
        shadowOffsetY={style.shadowOffsetY}
        shadowForStrokeEnabled={false}
        perfectDrawEnabled={false}
        listening={false}
      />
      <Rect
        width={NODE_WIDTH}
        height={24}
        cornerRadius={[14, 14, 0, 0]}
        fill={style.headerFill}
        stroke={style.headerStroke}
        strokeWidth={1}
        perfectDrawEnabled={false}
        listening={false}
      />
      {showIcons ? (
        <>
          <Text x={12} y={6} text={fileIcon(node.fileType)} fontSize={14} fill={style.iconColor} listening={false} />
          <Text
            x={36}
            y={6}
            text={typeText(node.fileType)}
            fontSize={12}
            fontStyle="600"
            fill={style.headerTextColor}
            listening={false}
          />
        </>
      ) : null}
      {node.missing ? (
        <Text
          x={90}
          y={6}
          text="⚠️"
          fontSize={14}
          fill="#b91c1c"
          onClick={(event) => {
            event.cancelBubble = true;
          }}
          onDblClick={(event) => {
            event.cancelBubble = true;
          }}
        />
      ) : null}
      {showCritical && score !== null ? (
        <Text
          x={140}
          y={6}
          width={52}
          align="right"
          text={`${score}%`}
          fontSize={12}
          fontStyle="700"
          fill={style.headerTextColor}
          listening={false}
        />
      ) : null}
      <Text
        x={12}
        y={34}
        width={176}
        text={shortLabel(label)}
        fontSize={16}
        fontStyle="600"
        fill="#0f172a"
        wrap="none"
        listening={false}
      />
      {node.parentFolder ? (
        <Text x={12} y={56} width={176} text={node.parentFolder} fontSize={12} fill="#475569" wrap="none" ellipsis listening={false} />
      ) : null}
      {showHover ? (
        <Label x={100} y={92} opacity={0.95} listening={false}>
          <Tag
            fill="#ffffff"
            stroke="#e2e8f0"
            strokeWidth={1}
            cornerRadius={6}
            shadowColor="rgba(0,0,0,0.1)"
            shadowBlur={10}
            shadowOffsetY={4}
            pointerDirection="up"
            pointerWidth={10}
            pointerHeight={6}
          />
          <Text
            text={label}
            fill="#334155"
            padding={8}
            fontSize={12}
            fontStyle="500"
            align="center"
            width={200}
            wrap="none"
            ellipsis
          />
        </Label>
      ) : null}
      {showHover || anchorDragSource ? <CardAnchors node={node} handlers={handlers} /> : null}
    </CardGroup>
  );
});
