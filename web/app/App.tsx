// The page's root, a wiring file: it owns the view state no store holds (viewport,
// selection, dialogs, drag aids), hands the map what it draws and turns the map's callbacks
// into root actions. It never grows rules of its own: those live in ./root and canvas/model.

import { useCallback, useMemo, useRef, useState } from "react";
import { CanvasView, type CanvasViewHandle } from "../canvas";
import { DEFAULT_VIEWPORT, nextSelection, stepZoom, type RelationshipChanges, type Viewport } from "../canvas/model";
import { StatusBar } from "../panels";
import { ConfirmDialog, useLatest } from "../ui";
import { BusyOverlay } from "./root/BusyOverlay";
import { DotFileNotice } from "./root/DotFileNotice";
import { ExpandButton } from "./root/ExpandButton";
import { FileNotFoundDialog } from "./root/FileNotFoundDialog";
import { useHydration } from "./root/useHydration";
import { useMissingRefresh } from "./root/useMissingRefresh";
import {
  addDroppedFiles,
  finishNodeDrag,
  openLastKnownFolder,
  openNode,
  removeNodes,
  renameNodeTo,
  revealNode,
  type DragStart,
} from "./root/nodeActions";
import { createRelationshipOnMap, deleteRelationshipFromMenu } from "./root/relationshipActions";
import { useRootDialogs } from "./root/useRootDialogs";
import { useStartup, type NativeFileDrop } from "./root/useStartup";
import { useViewportSave } from "./root/useViewportSave";
import { useHistoryStore } from "./stores/historyStore";
import { useNodeStore } from "./stores/nodeStore";
import { usePreferencesStore } from "./stores/preferencesStore";
import { useProjectStore } from "./stores/projectStore";
import { useRelationshipStore } from "./stores/relationshipStore";
import type { FileNode, Id } from "./types";

const NO_SELECTION: ReadonlySet<Id> = new Set();

function currentProjectId(): Id | null {
  return useProjectStore.getState().currentProjectId;
}

export function App() {
  const projects = useProjectStore((state) => state.projects);
  const projectId = useProjectStore((state) => state.currentProjectId);
  const isSwitching = useProjectStore((state) => state.isSwitching);
  const nodes = useNodeStore((state) => state.nodes);
  const relationships = useRelationshipStore((state) => state.relationships);
  const canUndo = useHistoryStore((state) => state.canUndo);
  const canRedo = useHistoryStore((state) => state.canRedo);
  const lastAction = useHistoryStore((state) => state.lastAction);
  const arrowThickness = usePreferencesStore((state) => state.arrowThickness);
  const arrowLabelFontSize = usePreferencesStore((state) => state.arrowLabelFontSize);
  const theme = usePreferencesStore((state) => state.effectiveTheme);

  const project = useMemo(() => projects.find((candidate) => candidate.id === projectId) ?? null, [projects, projectId]);

  const [viewport, setViewport] = useState<Viewport>(DEFAULT_VIEWPORT);
  const [selectedNodeIds, setSelectedNodeIds] = useState<ReadonlySet<Id>>(NO_SELECTION);
  const [selectedRelationshipId, setSelectedRelationshipId] = useState<Id | null>(null);
  const [, setHighlightActive] = useState(false);
  const [snapToGrid] = useState(false);
  const [alignmentGuides] = useState(true);
  const dialogs = useRootDialogs();
  const { setMissingNode, setRemovalRequest, setRemovalOpen, setDotFileNoticeOpen } = dialogs;

  const canvas = useRef<CanvasViewHandle>(null);
  const dragStart = useRef<DragStart | null>(null);
  const latest = useLatest({ viewport, removalRequest: dialogs.removalRequest });
  const saver = useViewportSave();

  // ----- lifecycle -----

  const showProject = useCallback((next: Viewport) => {
    setViewport(next);
    // A selection names nodes of the project that was open.
    setSelectedNodeIds(NO_SELECTION);
    setSelectedRelationshipId(null);
    setHighlightActive(false);
  }, []);
  useHydration(project, showProject);

  const handleDropFiles = useCallback(
    (paths: string[], point: { x: number; y: number }) => {
      const id = currentProjectId();
      if (id === null) return;
      void addDroppedFiles(id, paths, point, () => setDotFileNoticeOpen(true));
    },
    [setDotFileNoticeOpen],
  );

  const onNativeFileDrop = useCallback(
    (payload: NativeFileDrop) => {
      if (currentProjectId() === null) return;
      const paths = payload.paths ?? [];
      if (payload.position && canvas.current) canvas.current.handleExternalDrop(paths, payload.position);
      else handleDropFiles(paths, payload.position ?? { x: 0, y: 0 });
    },
    [handleDropFiles],
  );
  useStartup(projectId, onNativeFileDrop);
  useMissingRefresh();

  // ----- viewport -----

  const onViewportChange = useCallback(
    (next: Viewport) => {
      setViewport(next);
      const id = currentProjectId();
      if (id !== null) saver.schedule(id, next);
    },
    [saver],
  );

  const onToggleGrid = useCallback(() => {
    const current = latest.current.viewport;
    onViewportChange({ ...current, gridVisible: !current.gridVisible });
  }, [latest, onViewportChange]);

  // The root's own zoom steps change the view only; the next saved change stores them.
  const onZoomIn = useCallback(() => setViewport((current) => stepZoom(current, "in")), []);
  const onZoomOut = useCallback(() => setViewport((current) => stepZoom(current, "out")), []);
  const onZoomFit = useCallback(() => canvas.current?.zoomToFit(), []);
  const onUndo = useCallback(() => void useHistoryStore.getState().undo(), []);
  const onRedo = useCallback(() => void useHistoryStore.getState().redo(), []);

  // ----- selection -----

  const onSelectNodes = useCallback((ids: Id[], additive: boolean) => {
    setHighlightActive(false);
    setSelectedNodeIds((current) => nextSelection(current, ids, additive));
  }, []);

  const onRelationshipSelect = useCallback((id: Id | null) => setSelectedRelationshipId(id), []);

  // ----- nodes -----

  const requestDeleteNodes = useCallback(
    (ids: Id[]) => {
      if (ids.length === 0) return;
      setRemovalRequest([...ids]);
      setRemovalOpen(true);
    },
    [setRemovalOpen, setRemovalRequest],
  );

  const confirmRemoval = useCallback(async () => {
    const ids = latest.current.removalRequest;
    const id = currentProjectId();
    try {
      if (id !== null && ids && (await removeNodes(id, ids))) setSelectedNodeIds(NO_SELECTION);
    } finally {
      setRemovalOpen(false);
    }
  }, [latest, setRemovalOpen]);

  const onDragNodeStart = useCallback((node: FileNode) => {
    dragStart.current = { id: node.id, x: node.posX, y: node.posY };
  }, []);

  const onDragNodeMove = useCallback((node: FileNode, point: { x: number; y: number }) => {
    useNodeStore.getState().updateNodePositionLocal(node.id, point);
  }, []);

  const onDragNodeEnd = useCallback((node: FileNode, point: { x: number; y: number }) => {
    finishNodeDrag(dragStart.current, node, point);
    dragStart.current = null;
  }, []);

  const onOpenNode = useCallback((node: FileNode) => void openNode(node, setMissingNode), [setMissingNode]);
  const onRevealNode = useCallback((node: FileNode) => void revealNode(node, setMissingNode), [setMissingNode]);

  const onRenameNode = useCallback((node: FileNode, name: string) => {
    const id = currentProjectId();
    if (id !== null) void renameNodeTo(id, node, name);
  }, []);

  // ----- relationships -----

  const onRelationshipCreate = useCallback((sourceId: Id, targetId: Id, bidirectional: boolean) => {
    void createRelationshipOnMap(currentProjectId(), sourceId, targetId, bidirectional);
  }, []);

  const onRelationshipUpdate = useCallback(
    (id: Id, changes: RelationshipChanges) => useRelationshipStore.getState().updateRelationship(id, changes),
    [],
  );

  // From the arrow's menu: no undo entry, and the selection stays as it is.
  const onDeleteRelationship = useCallback((id: Id) => void deleteRelationshipFromMenu(id), []);

  return (
    <div className="flex h-screen flex-col gap-4 overflow-hidden p-4" data-testid="app-root">
      {/* The top bar takes the first row. */}
      <div className="relative flex min-h-0 flex-1 gap-4">
        {dialogs.sidebarCollapsed ? <ExpandButton side="left" onClick={() => dialogs.setSidebarCollapsed(false)} /> : null}
        {/* The project sidebar stands here. */}
        <main className="min-h-0 min-w-0 flex-1">
          <div className="glass-panel h-full rounded-2xl p-3 shadow-[0_20px_60px_rgba(0,0,0,0.3)]">
            <CanvasView
              ref={canvas}
              project={project}
              isSwitching={isSwitching}
              viewport={viewport}
              nodes={nodes}
              relationships={relationships}
              selectedNodeIds={selectedNodeIds}
              selectedRelationshipId={selectedRelationshipId}
              highlightNodeIds={null}
              highlightRelationshipIds={null}
              searchFocusNodeId={null}
              snapToGrid={snapToGrid}
              alignmentGuides={alignmentGuides}
              criticalScores={null}
              privilegeMatches={null}
              canUndo={canUndo}
              canRedo={canRedo}
              theme={theme}
              arrowThickness={arrowThickness}
              arrowLabelFontSize={arrowLabelFontSize}
              onViewportChange={onViewportChange}
              onToggleGrid={onToggleGrid}
              onDropFiles={handleDropFiles}
              onSelectNodes={onSelectNodes}
              onRenameNode={onRenameNode}
              onOpenNode={onOpenNode}
              onRevealNode={onRevealNode}
              onDeleteNodes={requestDeleteNodes}
              onDragNodeStart={onDragNodeStart}
              onDragNodeMove={onDragNodeMove}
              onDragNodeEnd={onDragNodeEnd}
              onRelationshipCreate={onRelationshipCreate}
              onRelationshipUpdate={onRelationshipUpdate}
              onRelationshipSelect={onRelationshipSelect}
              onDeleteRelationship={onDeleteRelationship}
              onUndo={onUndo}
              onRedo={onRedo}
              onZoomIn={onZoomIn}
              onZoomOut={onZoomOut}
              onZoomFit={onZoomFit}
            />
          </div>
        </main>
        {/* The inspector stands here. */}
        {dialogs.inspectorCollapsed ? (
          <ExpandButton side="right" onClick={() => dialogs.setInspectorCollapsed(false)} />
        ) : null}
      </div>
      <StatusBar
        nodeCount={nodes.length}
        relationshipCount={relationships.length}
        selectedCount={selectedNodeIds.size}
        lastAction={lastAction}
        onOpenPreferences={() => dialogs.setPreferencesOpen(true)}
      />

      <FileNotFoundDialog
        isOpen={dialogs.missingNode !== null}
        node={dialogs.missingNode}
        onClose={() => setMissingNode(null)}
        onReveal={(node) => void openLastKnownFolder(node)}
      />
      <ConfirmDialog
        open={dialogs.removalOpen}
        onOpenChange={setRemovalOpen}
        title="Remove nodes"
        description="This will remove all files and relationships. Original files in Finder/Explorer won't be affected."
        confirmText="Remove"
        variant="destructive"
        onConfirm={confirmRemoval}
      />
      <BusyOverlay exporting={dialogs.exportBusy} importing={dialogs.importBusy} />
      <DotFileNotice open={dialogs.dotFileNoticeOpen} onOpenChange={setDotFileNoticeOpen} />
    </div>
  );
}
