// The relationships of the open project, in list order; arrows far outside the view are
// left out (bounds null draws them all). Each arrow's path and box are kept until its
// relationship or one of its cards changes, and the layer makes elements only for the
// arrows near the view, so a pan frame costs what is visible. An arrow whose card is not in
// the list is never drawn.

import type Konva from "konva";
import { memo, useMemo, useRef } from "react";
import type { FileNode, Id, Relationship } from "@contract";
import { useLatest } from "../ui";
import { arrowBox, arrowStyle, boxVisible, relationshipPath, type ArrowPath, type Bounds } from "./model";
import { RelationshipArrow, type ArrowHandlers } from "./RelationshipArrow";

export interface RelationshipsLayerProps {
  relationships: Relationship[];
  nodesById: ReadonlyMap<Id, FileNode>;
  selectedId: Id | null;
  highlightIds?: ReadonlySet<Id> | null;
  highlightRelationshipIds?: ReadonlySet<Id> | null;
  arrowThickness?: number;
  arrowLabelFontSize?: number;
  bounds: Bounds | null;
  onSelect?(id: Id): void;
  onContextMenu?(id: Id, event: Konva.KonvaEventObject<PointerEvent>): void;
  onRequestLabel?(id: Id, clientPoint: { x: number; y: number }): void;
}

interface PlacedArrow {
  relationship: Relationship;
  source: FileNode;
  target: FileNode;
  path: ArrowPath;
  box: Bounds;
}

/** The arrows whose two cards exist, reusing the paths whose inputs are unchanged. */
function placeArrows(
  relationships: readonly Relationship[],
  nodesById: ReadonlyMap<Id, FileNode>,
  previous: ReadonlyMap<Id, PlacedArrow>,
): Map<Id, PlacedArrow> {
  const placed = new Map<Id, PlacedArrow>();
  for (const relationship of relationships) {
    const source = nodesById.get(relationship.sourceId);
    const target = nodesById.get(relationship.targetId);
    if (!source || !target) continue;
    const known = previous.get(relationship.id);
    if (known && known.relationship === relationship && known.source === source && known.target === target) {
      placed.set(relationship.id, known);
      continue;
    }
    const path = relationshipPath(relationship, source, target);
    placed.set(relationship.id, { relationship, source, target, path, box: arrowBox(path) });
  }
  return placed;
}

export const RelationshipsLayer = memo(function RelationshipsLayer(props: RelationshipsLayerProps) {
  const { relationships, nodesById, selectedId, highlightIds = null, highlightRelationshipIds = null } = props;
  const { arrowThickness = 2, arrowLabelFontSize = 12, bounds } = props;
  const latest = useLatest(props);

  const handlers = useMemo<ArrowHandlers>(
    () => ({
      onSelect: (id) => latest.current.onSelect?.(id),
      onContextMenu: (id, event) => latest.current.onContextMenu?.(id, event),
      onRequestLabel: (id, point) => latest.current.onRequestLabel?.(id, point),
    }),
    [latest],
  );

  const cache = useRef<ReadonlyMap<Id, PlacedArrow>>(new Map());
  const placed = useMemo(() => {
    const next = placeArrows(relationships, nodesById, cache.current);
    cache.current = next;
    return next;
  }, [relationships, nodesById]);

  const shown = useMemo(() => {
    const list: PlacedArrow[] = [];
    for (const arrow of placed.values()) {
      if (!bounds || boxVisible(arrow.box, bounds)) list.push(arrow);
    }
    return list;
  }, [placed, bounds]);

  return (
    <>
      {shown.map(({ relationship, source, target, path }) => (
        <ArrowEntry
          key={relationship.id}
          relationship={relationship}
          path={path}
          selected={relationship.id === selectedId}
          highlighted={highlightRelationshipIds?.has(relationship.id) ?? false}
          dimmed={highlightIds ? !highlightIds.has(source.id) && !highlightIds.has(target.id) : false}
          arrowThickness={arrowThickness}
          arrowLabelFontSize={arrowLabelFontSize}
          handlers={handlers}
        />
      ))}
    </>
  );
});

interface ArrowEntryProps {
  relationship: Relationship;
  path: ArrowPath;
  selected: boolean;
  highlighted: boolean;
  dimmed: boolean;
  arrowThickness: number;
  arrowLabelFontSize: number;
  handlers: ArrowHandlers;
}

// Memoised per relationship: a card drag redraws only the arrows touching that card.
const ArrowEntry = memo(function ArrowEntry(props: ArrowEntryProps) {
  const { relationship, path, selected, highlighted, dimmed } = props;
  const look = useMemo(
    () => arrowStyle({ selected, highlighted, dimmed }, props.arrowThickness),
    [selected, highlighted, dimmed, props.arrowThickness],
  );
  return (
    <RelationshipArrow
      relationship={relationship}
      path={path}
      look={look}
      fontSize={props.arrowLabelFontSize}
      handlers={props.handlers}
    />
  );
});
