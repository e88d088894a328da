// The privilege shields: a mark beside every card whose node matches, in list order. The
// resting cards' shields share one layer; the dragged card's shield sits on a small layer
// of its own and follows the drag, so a drag frame redraws one shield and renders no other.
// It never takes pointer events and never decides which node matches.

import { memo, useMemo } from "react";
import { Layer } from "./konvaElements";
import type { Id } from "@contract";
import type { LiveValue } from "./liveValue";
import { useLiveValue } from "./liveValue";
import { shieldedNodes, visibleCards, type Bounds } from "./model";
import { shieldPart } from "./parts";
import { PartShape } from "./PartShape";

export const SHIELD_DRAG_LAYER = "shield-drag";

interface Placed {
  id: Id;
  posX: number;
  posY: number;
}

/** Where the dragged card's corner is now, while it moves. */
export interface DragPlace {
  id: Id;
  x: number;
  y: number;
}

const ShieldMark = memo(function ShieldMark({ id, posX, posY }: { id: Id; posX: number; posY: number }) {
  return <PartShape part={shieldPart({ id, posX, posY })} />;
});

export interface PrivilegeShieldsLayerProps {
  /** Every node, in list order; the moving node's entry may be out of date. */
  nodes: ReadonlyMap<Id, Placed>;
  matches: ReadonlyMap<Id, boolean> | null;
  /** The card being dragged: its shield is drawn by `DraggedShieldLayer` meanwhile. */
  movingId: Id | null;
  /** Shields of cards outside these bounds are left out; null draws them all. */
  bounds: Bounds | null;
  visible: boolean;
}

export const PrivilegeShieldsLayer = memo(function PrivilegeShieldsLayer(props: PrivilegeShieldsLayerProps) {
  const { nodes, matches, movingId, bounds, visible } = props;
  const shielded = useMemo(() => shieldedNodes(nodes.values(), matches, movingId), [nodes, matches, movingId]);
  const shown = useMemo(() => visibleCards(shielded, bounds), [shielded, bounds]);
  return (
    <Layer name="privilege-shields" listening={false} visible={visible}>
      {shown.map((node) => (
        <ShieldMark key={node.id} id={node.id} posX={node.posX} posY={node.posY} />
      ))}
    </Layer>
  );
});

export interface DraggedShieldLayerProps {
  /** The dragged node as the list has it, when it carries a shield; else null. */
  node: Placed | null;
  place: LiveValue<DragPlace | null>;
  visible: boolean;
}

export function DraggedShieldLayer({ node, place, visible }: DraggedShieldLayerProps) {
  const live = useLiveValue(place);
  // Until the first move the list's place is the card's place.
  const at = node && live?.id === node.id ? { posX: live.x, posY: live.y } : node;
  return (
    <Layer name={SHIELD_DRAG_LAYER} listening={false} visible={visible}>
      {at && node ? <ShieldMark id={node.id} posX={at.posX} posY={at.posY} /> : null}
    </Layer>
  );
}
