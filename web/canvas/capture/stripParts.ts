// Which of a scene's items a strip of its picture draws, in drawing order, each with a key
// that names it across strips: the one thing a drawing worker needs of the map for a strip,
// so that no worker ever holds the whole map.

import type { ScenePart } from "../parts";
import type { CaptureScene } from "./scene";
import type { Strip } from "./stripPlan";

export interface StripPart {
  /** The item's place in the scene's drawing order: the same in every strip it reaches. */
  key: number;
  part: ScenePart;
}

export function stripParts(scene: CaptureScene, strip: Strip): StripPart[] {
  const { y, rows } = strip;
  // Map rows that reach the strip.
  const top = (y - scene.originY) / scene.scale;
  const bottom = (y + rows - scene.originY) / scene.scale;
  const parts: StripPart[] = [];
  let key = 0;
  for (const layer of scene.layers) {
    for (const item of layer) {
      if (item.bottom >= top && item.top <= bottom) parts.push({ key, part: item.part });
      key++;
    }
  }
  return parts;
}
