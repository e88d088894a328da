// The page's own records around the command contract's: the view of the map and the
// inputs the stores take. The contract's records are re-exported for the page's modules.

export type {
  ClearTreeResponse,
  FileNode,
  Id,
  NewNodePayload,
  NodesPayload,
  PanState,
  Project,
  ProjectPayload,
  Relationship,
  TimelineRequest,
  TreeRequest,
  TreeResponse,
  ViewportPayload,
} from "@contract";
import type { Id, PanState, Relationship } from "@contract";

/** The page's view of the map: zoom, where the map origin lies on the stage, grid shown. */
export interface Viewport {
  zoom: number;
  pan: PanState;
  gridVisible: boolean;
}

/** One node the page asks to add: the only keys "add_nodes" receives from the page. */
export interface AddNodeInput {
  path: string;
  posX: number;
  posY: number;
  displayName?: string;
}

/** Top-left corner of a card in map units. */
export interface NodePosition {
  x: number;
  y: number;
}

/** Arguments of a relationship creation as the store takes them. */
export interface RelationshipArgs {
  project_id: Id;
  source_id: Id;
  target_id: Id;
  type: string;
  bidirectional: boolean;
  control_x: number;
  control_y: number;
  start_dx?: number | null;
  start_dy?: number | null;
  end_dx?: number | null;
  end_dy?: number | null;
}

export type RelationshipChanges = Partial<
  Pick<Relationship, "type" | "bidirectional" | "controlX" | "controlY" | "startDx" | "startDy" | "endDx" | "endDy">
>;
