// The picture a capture draws, as plain data that crosses to the drawing workers: the
// picture's size, where the map lies in it, and the map's layers bottom to top, each a list
// of painted parts in drawing order with the map rows they can reach, so that a strip of
// the picture draws only what reaches it.

import type { PaintedPart } from "../parts";

export interface CaptureScene {
  width: number;
  height: number;
  /** Picture pixel = map unit × scale + origin. */
  scale: number;
  originX: number;
  originY: number;
  /** The background covers the picture in opaque colours: the file needs no alpha channel. */
  opaque: boolean;
  layers: PaintedPart[][];
}
