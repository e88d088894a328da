// What an image capture draws: the whole map, every card whatever the view, in the state
// the screen shows it (selection, highlight, search focus, scores), with the capture's own
// choice of grid, icons, labels, shields and scores. It only describes the picture; the
// drawing workers draw it. The picture frames all that is drawn: cards, arrows bent out
// past them and their labels. A map too large for the web view is described at a smaller
// scale.

import type { FileNode, Id, Relationship } from "@contract";
import {
  arrowBounds,
  arrowStyle,
  captureLayout,
  cardBounds,
  labelBounds,
  captureScale,
  GRID_SIZE,
  gridLines,
  relationshipControlPoint,
  relationshipPath,
  shieldedNodes,
  type Bounds,
  type CanvasColours,
} from "../model";
import { backgroundPart, gridPart, paintedArrow, paintedCard, paintedControlHandle, paintedShield, type PaintedPart } from "../parts";
import type { ExportCanvasOptions } from "../canvasViewProps";
import { measureLabel, type LabelMeasure } from "./labelSize";
import type { CaptureScene } from "./scene";

/** The map as the screen shows it now. */
export interface MapState {
  nodes: readonly FileNode[];
  relationships: readonly Relationship[];
  selectedNodeIds: ReadonlySet<Id>;
  selectedRelationshipId: Id | null;
  highlightNodeIds: ReadonlySet<Id> | null;
  highlightRelationshipIds: ReadonlySet<Id> | null;
  searchFocusNodeId: Id | null;
  criticalScores: ReadonlyMap<Id, number> | null;
  privilegeMatches: ReadonlyMap<Id, boolean> | null;
  arrowThickness: number;
  arrowLabelFontSize: number;
  colours: CanvasColours;
}

/** "#rgb" and "#rrggbb" colours have no transparency. */
const isOpaque = (colour: string) => /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.test(colour);

/** Rows past anything a map can hold: the background reaches every strip. */
const EVERYWHERE = 1e12;

export function captureScene(map: MapState, options: ExportCanvasOptions, measure: LabelMeasure = measureLabel): CaptureScene {
  const padding = options.padding ?? 40;
  const showLabels = Boolean(options.includeLabels);
  const nodesById = new Map(map.nodes.map((node) => [node.id, node]));
  const highlight = map.highlightNodeIds;

  // Every arrow whose two cards are on the map, as it is drawn.
  const drawn = [];
  for (const relationship of map.relationships) {
    const source = nodesById.get(relationship.sourceId);
    const target = nodesById.get(relationship.targetId);
    if (!source || !target) continue;
    const look = arrowStyle(
      {
        selected: relationship.id === map.selectedRelationshipId,
        highlighted: map.highlightRelationshipIds?.has(relationship.id) ?? false,
        dimmed: highlight ? !highlight.has(source.id) && !highlight.has(target.id) : false,
      },
      map.arrowThickness,
    );
    drawn.push({ relationship, source, target, look, path: relationshipPath(relationship, source, target) });
  }

  const boxes: Bounds[] = map.nodes.map(cardBounds);
  for (const { relationship, look, path } of drawn) {
    boxes.push(arrowBounds(path, { width: look.width, headSize: look.headSize, headAtStart: relationship.bidirectional }));
    if (showLabels && relationship.type) boxes.push(labelBounds(path.control, measure(relationship.type, map.arrowLabelFontSize)));
  }

  const box = captureLayout(boxes, 1, 0);
  const scale = captureScale(box.width, box.height, options.scale || 2, padding);
  if (scale <= 0) throw new Error("The map is too large to draw");
  const layout = captureLayout(boxes, scale, padding);
  const area = {
    x: layout.minX - padding / scale,
    y: layout.minY - padding / scale,
    width: layout.width / scale,
    height: layout.height / scale,
  };

  const background: PaintedPart[] = [{ part: backgroundPart(area, map.colours), top: -EVERYWHERE, bottom: EVERYWHERE }];
  if (options.includeGrid) {
    background.push({ part: gridPart(gridLines(area, GRID_SIZE), map.colours), top: -EVERYWHERE, bottom: EVERYWHERE });
  }

  const cards = map.nodes.map((node) =>
    paintedCard(node, {
      selected: map.selectedNodeIds.has(node.id),
      hovered: false,
      snapTarget: false,
      searchFocus: node.id === map.searchFocusNodeId,
      dimmed: highlight ? !highlight.has(node.id) : false,
      score: map.criticalScores ? (map.criticalScores.get(node.id) ?? 0) : null,
      showIcons: Boolean(options.includeIcons),
      showCritical: Boolean(options.includeCriticalScores),
    }),
  );

  const shields = options.includePrivilege ? shieldedNodes(map.nodes, map.privilegeMatches).map(paintedShield) : [];

  const arrows: PaintedPart[] = [];
  const handle: PaintedPart[] = [];
  for (const { relationship, source, target, look, path } of drawn) {
    arrows.push(paintedArrow(relationship, path, look, showLabels, map.arrowLabelFontSize));
    if (relationship.id === map.selectedRelationshipId) {
      handle.push(paintedControlHandle(relationshipControlPoint(relationship, source, target)));
    }
  }

  return {
    // Whole pixels: a canvas drops the fraction of a size.
    width: Math.max(1, Math.floor(layout.width)),
    height: Math.max(1, Math.floor(layout.height)),
    scale,
    originX: layout.stageX,
    originY: layout.stageY,
    opaque: isOpaque(map.colours.backgroundFrom) && isOpaque(map.colours.backgroundTo),
    layers: [background, cards, shields, arrows, handle],
  };
}
