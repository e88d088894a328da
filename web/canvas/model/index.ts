// The map's plain logic, as the canvas and the root use it: sizes and steps, viewport
// maths, card and arrow geometry, culling, snapping, the grid, how cards and arrows look,
// capture boxes, relationship labels, the selection and duplicate rules, and the
// overlays: critical scores, privilege matches, shields and alignment guides. Nothing behind
// this face draws, renders or reaches into a store; the helpers it leaves out stay inside.

export {
  ANIMATION_MS,
  DEFAULT_VIEWPORT,
  GRID_SIZE,
  KEY_STEP,
  NODE_HEIGHT,
  NODE_WIDTH,
  WHEEL_STEP,
} from "./constants";
export type { NodePosition, RelationshipChanges, Viewport } from "./mapRecords";
export {
  animationFrame,
  fitViewport,
  mapToStage,
  panToNodeViewport,
  pointerDistance,
  stageToMap,
  stepZoom,
  visibleArea,
  wheelFactor,
  zoomAboutPoint,
  type Point,
  type Rect,
} from "./viewportMath";
export {
  nodeAt,
  nodeCenter,
  nodeEdgePoint,
  relationshipAnchorOffsets,
  relationshipControlPoint,
  relationshipPath,
  type ArrowPath,
} from "./geometry";
export {
  arrowBox,
  boxVisible,
  combine,
  cullBounds,
  reachesCanvas,
  sameBounds,
  snapBounds,
  visibleCards,
  type Bounds,
} from "./culling";
export { snapPosition } from "./snapping";
export { backgroundRect, canvasColours, gridLines, type CanvasColours, type CanvasTheme, type GridLines } from "./grid";
export { arrowBounds, captureLayout, cardBounds, labelBounds, svgWrapping, type ArrowInk } from "./captureBox";
export { CANVAS_LIMITS, captureScale, type CanvasLimits } from "./captureScale";
export { arrowStyle, type ArrowStyle } from "./arrowStyle";
export { cardStyle } from "./cardStyle";
export { fileIcon, nodeLabel, shortLabel, typeText } from "./cardText";
export { splitArrows } from "./draggedArrows";
export { followNodes, type IndexedNodes } from "./nodeIndex";
export { createGeometryThrottle, type FrameScheduler, type GeometryThrottle } from "./geometryThrottle";
export { isKeyForCanvas, isOutsideTextEntry } from "./keyTargets";
export { labelPickerPosition } from "./overlayPlacement";
export {
  RECENT_LABELS_KEY,
  RECENT_LABELS_LIMIT,
  pickerLabels,
  readRecentLabels,
  withRecentLabel,
  writeRecentLabels,
} from "./relationshipLabels";
export { createRenameSession } from "./renameSession";
export { nextSelection } from "./selection";
export { isDuplicateRelationship } from "./relationshipDuplicates";
export { criticalScores } from "./criticalScores";
export { privilegeMatches, privilegePattern, type PrivilegeRules } from "./privilegeMatches";
export { alignmentGuides, GUIDE_TOLERANCE, NO_GUIDES, type Guides } from "./alignmentGuides";
export { GUIDE, guideLines, hasGuide, sameGuides, SHIELD, shieldedNodes, shieldPoint, type GuideLine } from "./overlayMarks";
