// What the map canvas takes from the root and what it offers back: its props, its handle
// and the options of an image capture. Types only; nothing here holds state.

import type { FileNode, Id, Project, Relationship } from "@contract";
import type { CanvasTheme, Point, RelationshipChanges, Viewport } from "./model";

export interface ExportCanvasOptions {
  /** "svg", or anything else for PNG. */
  format?: string;
  includeGrid?: boolean;
  includeIcons?: boolean;
  includeLabels?: boolean;
  includePrivilege?: boolean;
  includeCriticalScores?: boolean;
  scale?: number;
  padding?: number;
}

export interface ExportCanvasResult {
  dataUrl: string;
  /** The PNG file's own bytes, when the picture is a PNG. */
  pngBytes?: Uint8Array;
  width: number;
  height: number;
}

export interface CanvasViewHandle {
  /** Files dropped on the window natively, at a client point. */
  handleExternalDrop(paths: string[], clientPoint: Point): void;
  zoomToFit(): void;
  panToNode(nodeId: Id): void;
  exportCanvas(options: ExportCanvasOptions): Promise<ExportCanvasResult>;
}

export interface CanvasViewProps {
  project: Project | null;
  isSwitching: boolean;
  viewport: Viewport;
  nodes: FileNode[];
  relationships: Relationship[];
  selectedNodeIds: ReadonlySet<Id>;
  selectedRelationshipId: Id | null;
  highlightNodeIds?: ReadonlySet<Id> | null;
  highlightRelationshipIds?: ReadonlySet<Id> | null;
  searchFocusNodeId?: Id | null;
  snapToGrid: boolean;
  alignmentGuides: boolean;
  criticalScores?: ReadonlyMap<Id, number> | null;
  privilegeMatches?: ReadonlyMap<Id, boolean> | null;
  canUndo?: boolean;
  canRedo?: boolean;
  /** The palette of the background and the grid. */
  theme: CanvasTheme;
  arrowThickness?: number;
  arrowLabelFontSize?: number;

  onViewportChange?(viewport: Viewport): void;
  onToggleGrid?(): void;
  onDropFiles?(paths: string[], point: Point): void;
  onSelectNodes?(ids: Id[], toggle: boolean): void;
  onRenameNode?(node: FileNode, name: string): void;
  onOpenNode?(node: FileNode): void;
  onRevealNode?(node: FileNode): void;
  onDeleteNodes?(ids: Id[]): void;
  onDragNodeStart?(node: FileNode): void;
  onDragNodeMove?(node: FileNode, position: Point): void;
  onDragNodeEnd?(node: FileNode, position: Point): void;
  onRelationshipCreate?(sourceId: Id, targetId: Id, bidirectional: boolean): void;
  /** May return the pending command, so that geometry drags keep one update in flight. */
  onRelationshipUpdate?(id: Id, changes: RelationshipChanges): unknown;
  onRelationshipSelect?(id: Id | null): void;
  onDeleteRelationship?(id: Id): void;
  onGenerateTimeline?(node: FileNode): void;
  onGenerateTree?(node: FileNode): void;
  onClearTimeline?(node: FileNode): void;
  onClearTree?(node: FileNode): void;
  onClearAutoView?(node: FileNode): void;
  onUndo?(): void;
  onRedo?(): void;
  onZoomIn?(): void;
  onZoomOut?(): void;
  onZoomFit?(): void;
}

