// The page's root, a wiring file: it hands the map what the stores hold, turns the map's
// callbacks into store calls and root actions, and connects the keys, the native menu and
// the toolbar to the one action table. It never grows rules of its own: those live in
// ./actions, ./root, the stores and canvas/model.

import { useCallback, useMemo, useRef } from "react";
import { CanvasView, type CanvasViewHandle } from "../canvas";
import type { RelationshipChanges, Viewport } from "../canvas/model";
import { StatusBar, TopBar } from "../panels";
import { ConfirmDialog, useLatest } from "../ui";
import { keyHandlers } from "./actions/keyActions";
import { createRootActions } from "./actions/rootActions";
import { useMenuEvents } from "./actions/useMenuEvents";
import { KeyboardShortcutsDialog, useKeyboardShortcuts } from "./keys";
import { BusyOverlay } from "./root/BusyOverlay";
import { DotFileNotice } from "./root/DotFileNotice";
import { ExpandButton } from "./root/ExpandButton";
import { FileNotFoundDialog } from "./root/FileNotFoundDialog";
import { InspectorColumn } from "./root/InspectorColumn";
import { lazyDialog } from "./root/lazyDialog";
import { ProjectDialogsHost, ProjectSidebarColumn } from "./root/ProjectPanels";
import { useEscapeClearsSearch } from "./root/useEscapeClearsSearch";
import { useExitFlush } from "./root/useExitFlush";
import { useMapExports } from "./root/useMapExports";
import { useMapHighlight } from "./root/useMapHighlight";
import { useSearchBindings } from "./root/useSearchBindings";
import { useViewDialogs } from "./root/useViewDialogs";
import { viewMenuHandlers } from "./root/viewActions";
import { useHydration } from "./root/useHydration";
import { useMissingRefresh } from "./root/useMissingRefresh";
import { useProjectBundle } from "./root/useProjectBundle";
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
import { useMapOverlays } from "./root/useMapOverlays";
import { useStartup, type NativeFileDrop } from "./root/useStartup";
import { useViewportSave } from "./root/useViewportSave";
import { useDialogStore } from "./stores/dialogStore";
import { useHistoryStore } from "./stores/historyStore";
import { useNodeStore } from "./stores/nodeStore";
import { usePreferencesStore } from "./stores/preferencesStore";
import { useProjectStore } from "./stores/projectStore";
import { useRelationshipStore } from "./stores/relationshipStore";
import { useViewStore } from "./stores/viewStore";
import type { FileNode, Id } from "./types";

// Loaded at their first opening: the first picture does not wait for their code.
const ExportOptionsDialog = lazyDialog(() => import("../dialogs/export").then((m) => m.ExportOptionsDialog));
const ExportProjectDialog = lazyDialog(() => import("../dialogs/project-file").then((m) => m.ExportProjectDialog));
const GenerateTimelineDialog = lazyDialog(() => import("../dialogs/views").then((m) => m.GenerateTimelineDialog));
const GenerateTreeDialog = lazyDialog(() => import("../dialogs/views").then((m) => m.GenerateTreeDialog));
const SearchHelpDialog = lazyDialog(() => import("../dialogs/search").then((m) => m.SearchHelpDialog));
const PreferencesDialog = lazyDialog(() => import("../dialogs/preferences").then((m) => m.PreferencesDialog));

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

  const viewport = useViewStore((state) => state.viewport);
  const selectedNodeIds = useViewStore((state) => state.selectedNodeIds);
  const selectedRelationshipId = useViewStore((state) => state.selectedRelationshipId);
  const snapToGrid = useViewStore((state) => state.snapToGrid);
  const alignmentGuides = useViewStore((state) => state.alignmentGuides);
  const overlays = useMapOverlays(projectId, nodes, relationships);
  const dialogs = useDialogStore();
  const { setMissingNode, setRemovalOpen, setDotFileNoticeOpen } = dialogs;

  const canvas = useRef<CanvasViewHandle>(null);
  const dragStart = useRef<DragStart | null>(null);
  const latest = useLatest({ removalRequest: dialogs.removalRequest });
  const saver = useViewportSave();

  // ----- lifecycle -----

  const showProject = useCallback((next: Viewport) => useViewStore.getState().showProject(next), []);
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
  useExitFlush();

  // ----- viewport -----

  const onViewportChange = useCallback(
    (next: Viewport) => {
      useViewStore.getState().setViewport(next);
      const id = currentProjectId();
      if (id !== null) saver.schedule(id, next);
    },
    [saver],
  );

  const onToggleGrid = useCallback(() => {
    const current = useViewStore.getState().viewport;
    onViewportChange({ ...current, gridVisible: !current.gridVisible });
  }, [onViewportChange]);

  // ----- actions: one table for the keys, the native menu and the toolbar -----

  const mapExports = useMapExports(canvas);
  const openMapExport = mapExports.open;
  const projectBundle = useProjectBundle();
  const { openExport: openProjectExport, startImport } = projectBundle;
  const actions = useMemo(
    () =>
      createRootActions({
        zoomToFit: () => canvas.current?.zoomToFit(),
        changeViewport: onViewportChange,
        startExport: (kind) => {
          if (kind === "project") openProjectExport();
          else openMapExport(kind);
        },
        startImport,
      }),
    [onViewportChange, openMapExport, openProjectExport, startImport],
  );
  useMenuEvents(actions);
  useKeyboardShortcuts(useMemo(() => keyHandlers(actions), [actions]));
  useEscapeClearsSearch();
  const search = useSearchBindings(useCallback((id: Id) => canvas.current?.panToNode(id), []));
  const highlightNodeIds = useMapHighlight(search.canvas.highlightNodeIds, relationships);
  const viewDialogs = useViewDialogs();

  // ----- selection -----

  const onSelectNodes = useCallback((ids: Id[], additive: boolean) => {
    useViewStore.getState().selectNodes(ids, additive);
  }, []);

  const onRelationshipSelect = useCallback((id: Id | null) => useViewStore.getState().selectRelationship(id), []);

  // ----- nodes -----

  const requestDeleteNodes = useCallback((ids: Id[]) => useDialogStore.getState().requestRemoval(ids), []);

  const confirmRemoval = useCallback(async () => {
    const ids = latest.current.removalRequest;
    const id = currentProjectId();
    try {
      if (id !== null && ids && (await removeNodes(id, ids))) useViewStore.getState().setSelectedNodeIds(new Set());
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
      <TopBar
        actions={actions}
        canUndo={canUndo}
        canRedo={canRedo}
        snapToGrid={snapToGrid}
        alignmentGuides={alignmentGuides}
        {...search.topBar}
      />
      <div className="relative flex min-h-0 flex-1 gap-4">
        {dialogs.sidebarCollapsed ? <ExpandButton side="left" onClick={() => dialogs.setSidebarCollapsed(false)} /> : null}
        <ProjectSidebarColumn actions={actions} />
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
              highlightNodeIds={highlightNodeIds}
              highlightRelationshipIds={search.canvas.highlightRelationshipIds}
              searchFocusNodeId={search.canvas.searchFocusNodeId}
              snapToGrid={snapToGrid}
              alignmentGuides={alignmentGuides}
              criticalScores={overlays.criticalScores}
              privilegeMatches={overlays.privilegeMatches}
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
              {...viewMenuHandlers}
              onUndo={actions.undo.perform}
              onRedo={actions.redo.perform}
              onZoomIn={actions.zoomIn.perform}
              onZoomOut={actions.zoomOut.perform}
              onZoomFit={actions.zoomFit.perform}
            />
          </div>
        </main>
        <InspectorColumn
          actions={actions}
          project={project}
          onRenameNode={onRenameNode}
          onOpenNode={onOpenNode}
          onRevealNode={onRevealNode}
        />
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

      <ProjectDialogsHost />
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
      <ExportOptionsDialog {...mapExports.dialog} />
      <ExportProjectDialog {...projectBundle.dialog} />
      <BusyOverlay exporting={dialogs.exportBusy} importing={dialogs.importBusy} />
      <DotFileNotice open={dialogs.dotFileNoticeOpen} onOpenChange={setDotFileNoticeOpen} />
      <GenerateTimelineDialog {...viewDialogs.timeline} />
      <GenerateTreeDialog {...viewDialogs.tree} />
      <KeyboardShortcutsDialog open={dialogs.shortcutsOpen} onOpenChange={dialogs.setShortcutsOpen} />
      <SearchHelpDialog open={dialogs.searchHelpOpen} onOpenChange={dialogs.setSearchHelpOpen} />
      <PreferencesDialog open={dialogs.preferencesOpen} onOpenChange={dialogs.setPreferencesOpen} />
    </div>
  );
}
