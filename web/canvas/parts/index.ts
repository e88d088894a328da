// What the map draws, as plain data the screen and image captures share: cards, arrows,
// shields, the background and grid, the control handle.

export type { ScenePart, ScenePartKind } from "./scenePart";
export { cardPart, MISSING_MARK, paintedCard, type CardPartState, type PaintedPart } from "./cardPart";
export { ARROW_CURVE, arrowLabelText, arrowPart, paintedArrow } from "./arrowPart";
export {
  backgroundPart,
  controlHandlePart,
  gridPart,
  paintedControlHandle,
  paintedShield,
  shieldPart,
} from "./overlayParts";
