// The inputs the stores take, beside the command contract's records, which are
// re-exported here for the page's modules. Types only: nothing here holds state or talks
// to the native side.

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
import type { Id } from "@contract";

/** One node the page asks to add: the only keys "add_nodes" receives from the page. */
export interface AddNodeInput {
  path: string;
  posX: number;
  posY: number;
  displayName?: string;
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
