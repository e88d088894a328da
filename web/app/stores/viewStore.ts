// The map's view state in memory: the viewport shown, the selection, the relationship
// highlight, the drag aids and the per-project critical-path and privilege-shield flags.
// It never stores anything: the viewport is saved by the root's saver, the rest starts
// afresh with the page.

import { create } from "zustand";
import { DEFAULT_VIEWPORT, nextSelection, stepZoom, type Viewport } from "../../canvas/model";
import type { Id } from "../types";

const NO_SELECTION: ReadonlySet<Id> = new Set();

export interface ViewState {
  viewport: Viewport;
  selectedNodeIds: ReadonlySet<Id>;
  selectedRelationshipId: Id | null;
  highlightActive: boolean;
  snapToGrid: boolean;
  alignmentGuides: boolean;
  criticalPathByProject: ReadonlyMap<Id, boolean>;
  privilegeShieldByProject: ReadonlyMap<Id, boolean>;

  setViewport(viewport: Viewport): void;
  /** The zoom one step in or out, pan and grid unchanged; the new viewport. */
  zoomStep(direction: "in" | "out"): Viewport;
  /** A project is shown: its viewport, and nothing of the last one's selection. */
  showProject(viewport: Viewport): void;
  selectNodes(ids: readonly Id[], additive: boolean): void;
  setSelectedNodeIds(ids: ReadonlySet<Id>): void;
  clearSelection(): void;
  selectRelationship(id: Id | null): void;
  setHighlightActive(active: boolean): void;
  toggleSnapToGrid(): void;
  toggleAlignmentGuides(): void;
  setSnapToGrid(on: boolean): void;
  setAlignmentGuides(on: boolean): void;
  toggleCriticalPath(projectId: Id | null): void;
  togglePrivilegeShield(projectId: Id | null): void;
}

function flipped(flags: ReadonlyMap<Id, boolean>, projectId: Id): ReadonlyMap<Id, boolean> {
  const next = new Map(flags);
  next.set(projectId, !flags.get(projectId));
  return next;
}

export const useViewStore = create<ViewState>()((set, get) => ({
  viewport: DEFAULT_VIEWPORT,
  selectedNodeIds: NO_SELECTION,
  selectedRelationshipId: null,
  highlightActive: false,
  snapToGrid: false,
  alignmentGuides: true,
  criticalPathByProject: new Map(),
  privilegeShieldByProject: new Map(),

  setViewport(viewport) {
    set({ viewport });
  },
  zoomStep(direction) {
    const viewport = stepZoom(get().viewport, direction);
    set({ viewport });
    return viewport;
  },
  showProject(viewport) {
    set({ viewport, selectedNodeIds: NO_SELECTION, selectedRelationshipId: null, highlightActive: false });
  },
  selectNodes(ids, additive) {
    set({ highlightActive: false, selectedNodeIds: nextSelection(get().selectedNodeIds, [...ids], additive) });
  },
  setSelectedNodeIds(ids) {
    set({ selectedNodeIds: ids });
  },
  clearSelection() {
    set({ selectedNodeIds: NO_SELECTION, selectedRelationshipId: null, highlightActive: false });
  },
  selectRelationship(id) {
    set({ selectedRelationshipId: id });
  },
  setHighlightActive(active) {
    set({ highlightActive: active });
  },
  toggleSnapToGrid() {
    set({ snapToGrid: !get().snapToGrid });
  },
  toggleAlignmentGuides() {
    set({ alignmentGuides: !get().alignmentGuides });
  },
  setSnapToGrid(snapToGrid) {
    set({ snapToGrid });
  },
  setAlignmentGuides(alignmentGuides) {
    set({ alignmentGuides });
  },
  toggleCriticalPath(projectId) {
    if (projectId === null) return;
    set({ criticalPathByProject: flipped(get().criticalPathByProject, projectId) });
  },
  togglePrivilegeShield(projectId) {
    if (projectId === null) return;
    set({ privilegeShieldByProject: flipped(get().privilegeShieldByProject, projectId) });
  },
}));

/** The current project's flag of a per-project map: false when absent or without a project. */
export function projectFlag(flags: ReadonlyMap<Id, boolean>, projectId: Id | null): boolean {
  return projectId !== null && flags.get(projectId) === true;
}
