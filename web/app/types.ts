// Records that the native commands take and answer, with their JSON (camelCase) keys.
// Ids are row ids; times are milliseconds since the Unix epoch; positions are map units.
// Types only: nothing here holds state or talks to the native side.

export type Id = number;

export interface PanState {
  x: number;
  y: number;
}

export interface Project {
  id: Id;
  name: string;
  description: string | null;
  notes: string | null;
  createdAt: number;
  updatedAt: number;
  zoom: number;
  pan: PanState;
  gridVisible: boolean;
}

export interface FileNode {
  id: Id;
  projectId: Id;
  displayName: string | null;
  fileName: string;
  filePath: string;
  fileType: string | null;
  fileSize: number | null;
  modifiedAt: number | null;
  parentFolder: string | null;
  bookmark: number[] | null;
  notes: string | null;
  tags: string | null;
  generatedTag: string | null;
  posX: number;
  posY: number;
  rotation: number;
  createdAt: number;
  updatedAt: number;
  missing: boolean;
}

export interface Relationship {
  id: Id;
  projectId: Id;
  sourceId: Id;
  targetId: Id;
  type: string;
  bidirectional: boolean;
  controlX: number;
  controlY: number;
  startDx: number;
  startDy: number;
  endDx: number;
  endDy: number;
  generatedTag: string | null;
  createdAt: number;
  updatedAt: number;
}

export interface TreeResponse {
  nodes: FileNode[];
  relationships: Relationship[];
  tag: string;
  removedNodeIds: Id[];
  removedRelationshipIds: Id[];
}

export interface ClearTreeResponse {
  tag: string;
  removedNodeIds: Id[];
  removedRelationshipIds: Id[];
}

export interface ProjectPayload {
  name: string;
  description?: string | null;
}

export interface ViewportPayload {
  id: Id;
  zoom: number;
  panX: number;
  panY: number;
  gridVisible: boolean;
}

export interface NewNodePayload {
  path: string;
  displayName?: string | null;
  posX: number;
  posY: number;
  generatedTag?: string | null;
  notes?: string | null;
  tags?: string | null;
}

export interface NodesPayload {
  projectId: Id;
  nodes: NewNodePayload[];
}

export interface TimelineRequest {
  projectId: Id;
  rootNodeId: Id;
  sortBy: string;
  direction: string;
}

export interface TreeRequest {
  projectId: Id;
  rootNodeId: Id;
  direction: string;
}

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
