// The records the map owns and hands back to the root: what it shows (the viewport), where
// a card goes and what a gesture changes on a relationship. Plain data only; this module
// never holds state and never refers to a store.

import type { PanState, Relationship } from "@contract";

/** The page's view of the map: zoom, where the map origin lies on the stage, grid shown. */
export interface Viewport {
  zoom: number;
  pan: PanState;
  gridVisible: boolean;
}

/** Top-left corner of a card in map units. */
export interface NodePosition {
  x: number;
  y: number;
}

/** What the map's gestures change on a relationship: its label, direction and curve. */
export type RelationshipChanges = Partial<
  Pick<Relationship, "type" | "bidirectional" | "controlX" | "controlY" | "startDx" | "startDy" | "endDx" | "endDy">
>;
