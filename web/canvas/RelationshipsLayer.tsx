// The relationships of the open project, in list order; arrows far outside the view are
// left out (bounds null draws them all).

import type Konva from "konva";
import { memo, useMemo } from "react";
import type { FileNode, Id, Relationship } from "../app/types";
import { arrowStyle } from "./arrowStyle";
import { isArrowVisible, type Bounds } from "./culling";
import { relationshipPath } from "./geometry";
import { RelationshipArrow, type ArrowHandlers } from "./RelationshipArrow";
import { useLatest } from "./useLatest";

export interface RelationshipsLayerProps {
  relationships: Relationship[];
  nodesById: ReadonlyMap<Id, FileNode>;
  selectedId: Id | null;
  highlightIds?: ReadonlySet<Id> | null;
  highlightRelationshipIds?: ReadonlySet<Id> | null;
  showLabels?: boolean;
  arrowThickness?: number;
  arrowLabelFontSize?: number;
  bounds: Bounds | null;
  onSelect?(id: Id): void;
  onContextMenu?(id: Id, event: Konva.KonvaEventObject<PointerEvent>): void;
  onRequestLabel?(id: Id, clientPoint: { x: number; y: number }): void;
}

export const RelationshipsLayer = memo(function RelationshipsLayer(props: RelationshipsLayerProps) {
  const { relationships, nodesById, selectedId, highlightIds = null, highlightRelationshipIds = null } = props;
  const { showLabels = true, arrowThickness = 2, arrowLabelFontSize = 12, bounds } = props;
  const latest = useLatest(props);

  const handlers = useMemo<ArrowHandlers>(
    () => ({
      onSelect: (id) => latest.current.onSelect?.(id),
      onContextMenu: (id, event) => latest.current.onContextMenu?.(id, event),
      onRequestLabel: (id, point) => latest.current.onRequestLabel?.(id, point),
    }),
    [latest],
  );

  return (
    <>
      {relationships.map((relationship) => (
        <ArrowEntry
          key={relationship.id}
          relationship={relationship}
          source={nodesById.get(relationship.sourceId)}
          target={nodesById.get(relationship.targetId)}
          selected={relationship.id === selectedId}
          highlighted={highlightRelationshipIds?.has(relationship.id) ?? false}
          highlightIds={highlightIds}
          showLabels={showLabels}
          arrowThickness={arrowThickness}
          arrowLabelFontSize={arrowLabelFontSize}
          bounds={bounds}
          handlers={handlers}
        />
      ))}
    </>
  );
});

interface ArrowEntryProps {
  relationship: Relationship;
  source: FileNode | undefined;
  target: FileNode | undefined;
  selected: boolean;
  highlighted: boolean;
  highlightIds: ReadonlySet<Id> | null;
  showLabels: boolean;
  arrowThickness: number;
  arrowLabelFontSize: number;
  bounds: Bounds | null;
  handlers: ArrowHandlers;
}

// Memoised per relationship: a card drag recomputes only the arrows touching that card.
const ArrowEntry = memo(function ArrowEntry(props: ArrowEntryProps) {
  const { relationship, source, target, selected, highlighted, highlightIds, bounds } = props;
  const path = useMemo(
    () => (source && target ? relationshipPath(relationship, source, target) : null),
    [relationship, source, target],
  );
  const dimmed = highlightIds && source && target ? !highlightIds.has(source.id) && !highlightIds.has(target.id) : false;
  const look = useMemo(
    () => arrowStyle({ selected, highlighted, dimmed }, props.arrowThickness),
    [selected, highlighted, dimmed, props.arrowThickness],
  );
  if (!path) return null;
  if (bounds && !isArrowVisible(path, bounds)) return null;
  return (
    <RelationshipArrow
      relationship={relationship}
      path={path}
      look={look}
      showLabel={props.showLabels}
      fontSize={props.arrowLabelFontSize}
      handlers={props.handlers}
    />
  );
});
