// The zoomable, pannable map. It holds no project data: the root hands it the project,
// the viewport, the nodes and relationships, the selection and the preferences it draws
// with, and receives every user action through callbacks. It never reaches into a store.

import type Konva from "konva";
import { forwardRef, useCallback, useEffect, useImperativeHandle, useMemo, useRef, useState } from "react";
import { Layer, Stage, Text } from "./konvaElements";
import type { FileNode, Id, Relationship } from "@contract";
import { useLatest } from "../ui";
import { AlignmentGuidesLayer } from "./AlignmentGuidesLayer";
import {
  CanvasContextMenu,
  type CanvasMenu,
  type NodeMenuActions,
  type RelationshipMenuActions,
} from "./CanvasContextMenu";
import { DropOverlay, LoadingOverlay } from "./CanvasOverlays";
import { CanvasCornerButtons, CanvasToolbar } from "./CanvasToolbar";
import { ARROW_DRAG_LAYER, CARD_DRAG_LAYER } from "./cardDragLayer";
import type { CanvasViewHandle, CanvasViewProps } from "./canvasViewProps";
import {
  alignmentGuides,
  canvasColours,
  createGeometryThrottle,
  cullBounds,
  fitViewport,
  followNodes,
  labelPickerPosition,
  mapToStage,
  NO_GUIDES,
  panToNodeViewport,
  pickerLabels,
  pointerDistance,
  sameBounds,
  sameGuides,
  snapBounds,
  splitArrows,
  visibleArea,
  WHEEL_STEP,
  wheelFactor,
  type Bounds,
  type GeometryThrottle,
  type Guides,
  type IndexedNodes,
  type Point,
  type RelationshipChanges,
  type Viewport,
} from "./model";
import { FileNodesLayer } from "./FileNodesLayer";
import { GridLayer } from "./GridLayer";
import { LabelPicker } from "./LabelPicker";
import { createLiveValue } from "./liveValue";
import { keepEmptyLayersBitmapFree } from "./emptyLayerBitmaps";
import { drawOnlyAddedLayers } from "./mapLayer";
import { DraggedShieldLayer, PrivilegeShieldsLayer, type DragPlace } from "./PrivilegeShields";
import { RelationshipHandles } from "./RelationshipHandles";
import { RelationshipsLayer } from "./RelationshipsLayer";
import { RenameField } from "./RenameField";
import { TemporaryArrow } from "./TemporaryArrow";
import { useCanvasCapture } from "./useCanvasCapture";
import { useCanvasFileDrop } from "./useCanvasFileDrop";
import { useCanvasKeys } from "./useCanvasKeys";
import { useCanvasViewport } from "./useCanvasViewport";
import { useElementSize } from "../ui";
import { useRecentLabels } from "./useRecentLabels";
import { useRelationshipDrawing } from "./useRelationshipDrawing";
import { useStageSize } from "./useStageSize";

interface RenameState {
  id: Id;
  value: string;
}

interface PickerState {
  id: Id;
  x: number;
  y: number;
  value: string;
}

interface LiveGeometry {
  id: Id;
  changes: RelationshipChanges;
}

const EMPTY_PROJECT_TEXT = "Select or create a project to start mapping.";

/** The map's own handling of the stage's layers; answers the undo. */
function watchMapStage(stage: Konva.Stage): () => void {
  const releaseBitmaps = keepEmptyLayersBitmapFree(stage);
  const releaseAdds = drawOnlyAddedLayers(stage);
  return () => {
    releaseAdds();
    releaseBitmaps();
  };
}

/**
 * Gives a new stage the place, scale and dragging its props give it: react-konva sets them
 * only after it has added (and drawn) the layers, and any change of them draws every layer
 * again.
 */
function placeStage(stage: Konva.Stage, view: Viewport): void {
  stage.setAttrs({ x: view.pan.x, y: view.pan.y, scaleX: view.zoom, scaleY: view.zoom, draggable: true });
}

function isBackground(target: Konva.Node, stage: Konva.Stage): boolean {
  return target === stage || target.getLayer()?.name() === "grid";
}

export const CanvasView = forwardRef<CanvasViewHandle, CanvasViewProps>(function CanvasView(props, ref) {
  const { project, nodes, relationships, selectedNodeIds, selectedRelationshipId } = props;
  const { arrowThickness = 2, arrowLabelFontSize = 12 } = props;
  const latest = useLatest(props);

  const containerRef = useRef<HTMLDivElement>(null);
  const stageRef = useRef<Konva.Stage | null>(null);
  const size = useElementSize(containerRef);
  // The stage is made once the frame has been measured, in the render that follows before
  // the first picture: made at its size, its canvases are not resized and drawn again.
  const [measured, setMeasured] = useState(false);
  if (!measured && size.width > 0 && size.height > 0) setMeasured(true);
  const stageWidth = Math.max(1, size.width);
  const stageHeight = Math.max(1, size.height);
  const canvasSize = useStageSize(useMemo(() => ({ width: stageWidth, height: stageHeight }), [stageWidth, stageHeight]));
  const { theme } = props;
  const colours = useMemo(() => canvasColours(theme), [theme]);

  const { view, viewRef, zoomBy, animateTo, followPan, endPan } = useCanvasViewport(
    props.viewport,
    stageRef,
    props.onViewportChange,
  );
  // Set up as the stage is made, before it adds and draws its layers: empty layers hold no
  // stage-sized bitmap while they stay empty, adding a layer draws only that layer, and the
  // stage already stands where the view has it, so its props change nothing a moment later.
  const releaseLayers = useRef<(() => void) | null>(null);
  const attachStage = useCallback(
    (stage: Konva.Stage | null) => {
      if (stage === stageRef.current) return;
      releaseLayers.current?.();
      stageRef.current = stage;
      if (stage) placeStage(stage, viewRef.current);
      releaseLayers.current = stage ? watchMapStage(stage) : null;
    },
    [viewRef],
  );
  const exportCanvas = useCanvasCapture(stageRef, {
    nodes,
    relationships,
    selectedNodeIds,
    selectedRelationshipId,
    highlightNodeIds: props.highlightNodeIds ?? null,
    highlightRelationshipIds: props.highlightRelationshipIds ?? null,
    searchFocusNodeId: props.searchFocusNodeId ?? null,
    criticalScores: props.criticalScores ?? null,
    privilegeMatches: props.privilegeMatches ?? null,
    arrowThickness,
    arrowLabelFontSize,
    colours,
  });

  const [menu, setMenu] = useState<CanvasMenu | null>(null);
  const [rename, setRename] = useState<RenameState | null>(null);
  const [picker, setPicker] = useState<PickerState | null>(null);
  const [bidirectional, setBidirectional] = useState(false);
  const [liveGeometry, setLiveGeometry] = useState<LiveGeometry | null>(null);
  const { labels: recentLabels, addLabel } = useRecentLabels();

  const panning = useRef(false);
  const panGesture = useRef(false);
  const panReported = useRef(false);
  const panFrame = useRef<number | null>(null);
  const pinchDistance = useRef<number | null>(null);
  // A pan started while Space was held, since Space went down.
  const spacePanned = useRef(false);

  const spaceHeld = useCanvasKeys({
    zoomBy,
    onToggleGrid: () => latest.current.onToggleGrid?.(),
    onSpaceReleased: () => {
      panning.current = false;
      const panned = spacePanned.current;
      spacePanned.current = false;
      return panned;
    },
  });

  // The card being dragged, if any: its arrows are drawn apart from the others meanwhile.
  const [movingId, setMovingId] = useState<Id | null>(null);
  const indexed = useRef<IndexedNodes<FileNode> | null>(null);
  const index = useMemo(() => (indexed.current = followNodes(indexed.current, nodes, movingId)), [nodes, movingId]);
  const nodesById = index.all;

  // Where the dragged card is and which guides it meets: set on every move and read only
  // by the dragged shield and the guides layer, so a move renders nothing else here.
  const [dragPlace] = useState(() => createLiveValue<DragPlace | null>(null));
  const [guides] = useState(() => createLiveValue<Guides>(NO_GUIDES, sameGuides));

  const onDragNodeStart = useCallback(
    (node: FileNode) => {
      dragPlace.set(null);
      setMovingId(node.id);
      latest.current.onDragNodeStart?.(node);
    },
    [latest, dragPlace],
  );
  const onDragNodeMove = useCallback(
    (node: FileNode, position: Point) => {
      dragPlace.set({ id: node.id, x: position.x, y: position.y });
      const { alignmentGuides: guidesOn, nodes: list } = latest.current;
      guides.set(guidesOn ? alignmentGuides({ id: node.id, x: position.x, y: position.y }, list) : NO_GUIDES);
      latest.current.onDragNodeMove?.(node, position);
    },
    [latest, dragPlace, guides],
  );
  const onDragNodeEnd = useCallback(
    (node: FileNode, position: Point) => {
      guides.set(NO_GUIDES);
      dragPlace.set(null);
      latest.current.onDragNodeEnd?.(node, position);
      setMovingId(null);
    },
    [latest, dragPlace, guides],
  );

  // ----- relationship geometry while its handle is dragged -----

  const throttle = useRef<GeometryThrottle | null>(null);
  useEffect(() => {
    const created = createGeometryThrottle(
      (id, changes) => latest.current.onRelationshipUpdate?.(id, changes),
      undefined,
      (id) => setLiveGeometry((current) => (current?.id === id ? null : current)),
    );
    throttle.current = created;
    return () => created.dispose();
  }, [latest]);

  const shownRelationships = useMemo(() => {
    if (!liveGeometry) return relationships;
    return relationships.map((r) => (r.id === liveGeometry.id ? { ...r, ...liveGeometry.changes } : r));
  }, [relationships, liveGeometry]);
  // While a card is dragged the other arrows keep their list and their nodes, so they are
  // not placed or drawn again on every move.
  const arrows = useMemo(() => splitArrows(shownRelationships, movingId), [shownRelationships, movingId]);

  const onHandleUpdate = useCallback(
    (id: Id, changes: { controlX: number; controlY: number }, final: boolean) => {
      const sender = throttle.current;
      if (!sender) return;
      setLiveGeometry({ id, changes });
      if (final) sender.finish(id, changes);
      else sender.push(id, changes);
    },
    [],
  );

  // ----- drawing new relationships -----

  const drawing = useRelationshipDrawing(stageRef, nodes, bidirectional, props.onRelationshipCreate);

  // ----- viewport: wheel, pinch, pan -----

  const scheduleFollowPan = useCallback(() => {
    if (panFrame.current !== null) return;
    panFrame.current = requestAnimationFrame(() => {
      panFrame.current = null;
      const stage = stageRef.current;
      if (stage && stage.isDragging()) followPan(stage.position());
    });
  }, [followPan]);

  const finishPan = useCallback(() => {
    const stage = stageRef.current;
    if (!stage || panReported.current) return;
    panReported.current = true;
    if (panFrame.current !== null) cancelAnimationFrame(panFrame.current);
    panFrame.current = null;
    endPan(stage.position());
  }, [endPan]);

  const onMouseDown = (event: Konva.KonvaEventObject<MouseEvent>) => {
    const stage = stageRef.current;
    if (!stage) return;
    // Only the primary button pans, as only it drags.
    panGesture.current = event.evt.button === 0 && (spaceHeld || isBackground(event.target, stage));
    if (panGesture.current) {
      panning.current = true;
      panReported.current = false;
      if (spaceHeld) spacePanned.current = true;
    }
  };

  const onMouseUpOrLeave = () => {
    const stage = stageRef.current;
    if (!panning.current || !stage) return;
    panning.current = false;
    if (stage.isDragging()) stage.stopDrag();
    finishPan();
  };

  const onStageDragStart = (event: Konva.KonvaEventObject<DragEvent>) => {
    const stage = stageRef.current;
    if (!stage || event.target !== stage) return;
    // The stage drags only for a press on the background or with Space held.
    if (!panGesture.current) {
      stage.stopDrag();
      return;
    }
    panReported.current = false;
  };

  const onStageDragMove = (event: Konva.KonvaEventObject<DragEvent>) => {
    if (event.target === stageRef.current) scheduleFollowPan();
  };

  const onStageDragEnd = (event: Konva.KonvaEventObject<DragEvent>) => {
    if (event.target !== stageRef.current || !panGesture.current) return;
    panGesture.current = false;
    finishPan();
  };

  const onWheel = (event: Konva.KonvaEventObject<WheelEvent>) => {
    event.evt.preventDefault();
    zoomBy(wheelFactor(event.evt.deltaY, WHEEL_STEP));
  };

  const onTouchMove = (event: Konva.KonvaEventObject<TouchEvent>) => {
    const touches = event.evt.touches;
    if (touches.length !== 2) return;
    event.evt.preventDefault();
    const stage = stageRef.current;
    if (stage?.isDragging()) stage.stopDrag();
    const distance = pointerDistance(
      { x: touches[0].clientX, y: touches[0].clientY },
      { x: touches[1].clientX, y: touches[1].clientY },
    );
    const last = pinchDistance.current;
    pinchDistance.current = distance;
    if (last !== null && last > 0) zoomBy(distance / last);
  };

  const onStageClick = (event: Konva.KonvaEventObject<MouseEvent>) => {
    const stage = stageRef.current;
    setMenu(null);
    if (!stage || event.evt.button !== 0 || !isBackground(event.target, stage)) return;
    latest.current.onSelectNodes?.([], false);
    latest.current.onRelationshipSelect?.(null);
  };

  // ----- conversions -----

  const clientToMap = useCallback((client: Point): Point | null => {
    const stage = stageRef.current;
    if (!stage) return null;
    const box = containerRef.current?.getBoundingClientRect();
    const x = client.x - (box?.left ?? 0);
    const y = client.y - (box?.top ?? 0);
    return { x: (x - stage.x()) / stage.scaleX(), y: (y - stage.y()) / stage.scaleY() };
  }, []);

  const menuPoint = (event: MouseEvent): Point => {
    const box = containerRef.current?.getBoundingClientRect();
    return { x: event.clientX - (box?.left ?? 0) + 4, y: event.clientY - (box?.top ?? 0) + 4 };
  };

  const { overlay: dropOverlay, elementHandlers: dropHandlers } = useCanvasFileDrop((paths, client) => {
    const onDropFiles = latest.current.onDropFiles;
    if (!onDropFiles || !stageRef.current) return;
    const point = clientToMap(client);
    if (point) onDropFiles(paths, point);
  });

  // ----- the root's handle -----

  useImperativeHandle(
    ref,
    (): CanvasViewHandle => ({
      handleExternalDrop(paths, client) {
        const onDropFiles = latest.current.onDropFiles;
        if (!onDropFiles || !stageRef.current || !containerRef.current) return;
        const point = clientToMap(client);
        if (point) onDropFiles(paths, point);
      },
      zoomToFit() {
        const target = fitViewport(latest.current.nodes, size, viewRef.current);
        if (target) animateTo(target);
      },
      panToNode(nodeId) {
        const node = latest.current.nodes.find((candidate) => candidate.id === nodeId);
        const target = node ? panToNodeViewport(node, size, viewRef.current) : null;
        if (target) animateTo(target);
      },
      exportCanvas,
    }),
    [animateTo, clientToMap, exportCanvas, latest, size, viewRef],
  );

  const zoomToFit = () => {
    const target = fitViewport(nodes, size, viewRef.current);
    if (target) animateTo(target);
  };

  // ----- node and relationship callbacks -----

  const onNodeContextMenu = useCallback((node: FileNode, event: Konva.KonvaEventObject<PointerEvent>) => {
    setMenu({ type: "node", node, ...menuPoint(event.evt) });
  }, []);

  const onRelationshipContextMenu = useCallback((id: Id, event: Konva.KonvaEventObject<PointerEvent>) => {
    setMenu({ type: "relationship", id, ...menuPoint(event.evt) });
  }, []);

  const onRelationshipSelect = useCallback((id: Id) => latest.current.onRelationshipSelect?.(id), [latest]);

  const onRequestLabel = useCallback(
    (id: Id, client: Point) => {
      const box = containerRef.current?.getBoundingClientRect();
      const measured = box && box.width > 0 && box.height > 0 ? { width: box.width, height: box.height } : null;
      const place = labelPickerPosition({ x: client.x - (box?.left ?? 0), y: client.y - (box?.top ?? 0) }, measured);
      const relationship = latest.current.relationships.find((r) => r.id === id);
      setPicker({ id, ...place, value: (relationship?.type ?? "").trim() });
    },
    [latest],
  );

  const nodeActions: NodeMenuActions = {
    onOpen: (node) => latest.current.onOpenNode?.(node),
    onReveal: (node) => latest.current.onRevealNode?.(node),
    onRename: (node) => setRename({ id: node.id, value: node.displayName || node.fileName }),
    onGenerateTimeline: (node) => latest.current.onGenerateTimeline?.(node),
    onGenerateTree: (node) => latest.current.onGenerateTree?.(node),
    onClearTimeline: (node) => latest.current.onClearTimeline?.(node),
    onClearTree: (node) => latest.current.onClearTree?.(node),
    onClearAutoView: (node) => latest.current.onClearAutoView?.(node),
    onRemove: (node) => {
      latest.current.onSelectNodes?.([node.id], false);
      latest.current.onDeleteNodes?.([node.id]);
    },
  };

  const relationshipActions: RelationshipMenuActions = {
    onToggleDirection: (relationship: Relationship) =>
      latest.current.onRelationshipUpdate?.(relationship.id, { bidirectional: !relationship.bidirectional }),
    onDelete: (id) => latest.current.onDeleteRelationship?.(id),
  };

  const chooseLabel = (id: Id, label: string) => {
    latest.current.onRelationshipUpdate?.(id, { type: label });
    addLabel(label);
  };

  // ----- drawing -----

  const area = useMemo(
    () => visibleArea(view, { width: stageWidth, height: stageHeight }),
    [view, stageWidth, stageHeight],
  );
  // Snapped outwards and kept while equal: most pan frames hand the layers the same
  // bounds, so they skip their render.
  const lastBounds = useRef<Bounds | null>(null);
  const bounds = useMemo(() => {
    const next = snapBounds(cullBounds(area));
    if (!sameBounds(next, lastBounds.current)) lastBounds.current = next;
    return lastBounds.current;
  }, [area]);
  const renameNode = rename ? nodesById.get(rename.id) : undefined;
  const renameCorner = renameNode ? mapToStage({ x: renameNode.posX, y: renameNode.posY }, view.pan, view.zoom) : null;
  const temporaryEnd = drawing.shownEnd(nodesById);
  const listening = !spaceHeld;
  const matches = props.privilegeMatches ?? null;
  const movingNode = movingId !== null ? nodesById.get(movingId) : undefined;
  const movingShielded = movingNode && matches?.get(movingNode.id) === true ? movingNode : null;

  // What both arrow layers (resting and dragged) share.
  const arrowLook = {
    selectedId: selectedRelationshipId,
    highlightIds: props.highlightNodeIds,
    highlightRelationshipIds: props.highlightRelationshipIds,
    arrowThickness,
    arrowLabelFontSize,
    bounds,
    onSelect: onRelationshipSelect,
    onContextMenu: onRelationshipContextMenu,
    onRequestLabel,
  };

  return (
    <div
      ref={containerRef}
      className="relative h-full w-full overflow-hidden rounded-2xl"
      data-testid="map-canvas"
      data-zoom={view.zoom}
      data-pan-x={view.pan.x}
      data-pan-y={view.pan.y}
      data-grid-visible={view.gridVisible}
      data-direction={bidirectional ? "bidirectional" : "unidirectional"}
      onContextMenu={(event) => event.preventDefault()}
      {...dropHandlers}
    >
      {measured ? (
        <Stage
          ref={attachStage}
          width={canvasSize.width}
          height={canvasSize.height}
          x={view.pan.x}
          y={view.pan.y}
          scaleX={view.zoom}
          scaleY={view.zoom}
          draggable
          onMouseDown={onMouseDown}
          onMouseUp={onMouseUpOrLeave}
          onMouseLeave={onMouseUpOrLeave}
          onDragStart={onStageDragStart}
          onDragMove={onStageDragMove}
          onDragEnd={onStageDragEnd}
          onWheel={onWheel}
          onClick={onStageClick}
          onTouchMove={onTouchMove}
          onTouchEnd={() => {
            pinchDistance.current = null;
          }}
        >
          <GridLayer area={area} showGrid={view.gridVisible} colours={colours} />
          <Layer name="nodes" listening={listening}>
            {project ? null : <Text x={80} y={60} text={EMPTY_PROJECT_TEXT} fontSize={20} fill="#475569" listening={false} />}
            <FileNodesLayer
              nodes={nodes}
              selectedIds={selectedNodeIds}
              snapToGrid={props.snapToGrid}
              gridVisible={view.gridVisible}
              snapTargetId={drawing.dropTargetId}
              highlightIds={props.highlightNodeIds}
              searchFocusNodeId={props.searchFocusNodeId}
              criticalScores={props.criticalScores}
              bounds={bounds}
              onSelect={props.onSelectNodes}
              onOpen={props.onOpenNode}
              onDragStart={onDragNodeStart}
              onDragMove={onDragNodeMove}
              onDragEnd={onDragNodeEnd}
              onContextMenu={onNodeContextMenu}
              onAnchorDragStart={drawing.start}
              onAnchorDragMove={drawing.move}
              onAnchorDragEnd={drawing.end}
            />
          </Layer>
          {/* The dragged card, lifted here by its own handlers; React puts nothing in it. */}
          <Layer name={CARD_DRAG_LAYER} listening={listening} />
          <AlignmentGuidesLayer enabled={props.alignmentGuides} guides={guides} area={area} />
          <PrivilegeShieldsLayer
            nodes={index.others}
            matches={matches}
            movingId={movingId}
            bounds={bounds}
            visible
          />
          {/* The dragged card's shield, above the others until the drag ends. */}
          <DraggedShieldLayer node={movingShielded} place={dragPlace} visible />
          <Layer name="arrows" listening={listening}>
            <RelationshipsLayer
              relationships={arrows.resting}
              nodesById={index.others}
              {...arrowLook}
            />
            {drawing.arrow && temporaryEnd ? (
              <TemporaryArrow
                start={drawing.arrow.start}
                end={temporaryEnd}
                bidirectional={bidirectional}
                thickness={arrowThickness}
              />
            ) : null}
          </Layer>
          {/* The dragged card's arrows, above the others until the drag ends. */}
          <Layer name={ARROW_DRAG_LAYER} listening={listening}>
            {arrows.moving.length > 0 ? (
              <RelationshipsLayer
                relationships={arrows.moving}
                nodesById={nodesById}
                {...arrowLook}
              />
            ) : null}
          </Layer>
          <Layer name="relationship-handles" listening={listening}>
            <RelationshipHandles
              relationships={shownRelationships}
              nodesById={nodesById}
              selectedId={selectedRelationshipId}
              onUpdate={onHandleUpdate}
              onRequestLabel={onRequestLabel}
            />
          </Layer>
          <Layer name="selection" listening={false} />
          <Layer name="ui" />
        </Stage>
      ) : null}

      <CanvasCornerButtons gridVisible={view.gridVisible} onToggleGrid={props.onToggleGrid} onZoomToFit={zoomToFit} />
      <CanvasToolbar
        bidirectional={bidirectional}
        onDirectionChange={setBidirectional}
        canUndo={props.canUndo ?? false}
        canRedo={props.canRedo ?? false}
        onUndo={props.onUndo}
        onRedo={props.onRedo}
        onZoomIn={props.onZoomIn}
        onZoomOut={props.onZoomOut}
        onZoomFit={props.onZoomFit}
      />

      {rename && renameNode && renameCorner ? (
        <RenameField
          key={rename.id}
          x={renameCorner.x + 10}
          y={renameCorner.y + 30}
          initialValue={rename.value}
          onRename={(name) => latest.current.onRenameNode?.(renameNode, name)}
          onClose={() => setRename(null)}
        />
      ) : null}

      {menu ? (
        <CanvasContextMenu
          menu={menu}
          relationship={menu.type === "relationship" ? relationships.find((r) => r.id === menu.id) : undefined}
          nodeActions={nodeActions}
          relationshipActions={relationshipActions}
          onClose={() => setMenu(null)}
        />
      ) : null}

      {picker ? (
        <LabelPicker
          key={picker.id}
          x={picker.x}
          y={picker.y}
          initialValue={picker.value}
          labels={pickerLabels(recentLabels)}
          onChoose={(label) => chooseLabel(picker.id, label)}
          onClose={() => setPicker(null)}
        />
      ) : null}

      {dropOverlay ? <DropOverlay /> : null}
      {props.isSwitching ? <LoadingOverlay /> : null}
    </div>
  );
});
