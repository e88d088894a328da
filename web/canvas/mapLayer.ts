// The map's layer node. Konva asks a frame to draw a layer on every change, but a layer is
// also drawn at once when the stage adds it, a new layer asks for its frame twice while it is
// made, and every layer added asks all the others to draw again: the first picture drew each
// layer up to three times. Here a draw covers every request made before it, so a frame draws
// a layer only when something changed since its last draw, and at most once.

import Konva from "konva/lib/Core";
import type { Layer } from "react-konva";
import { aroundLayerAdds } from "./layerAdds";

// Kept outside the node: a field would be set back by the class's own initialiser after the
// base constructor has already asked for a frame.
const asked = new WeakSet<Konva.Layer>();

// Stages in the middle of adding a layer: the one added is drawn as it is added, and the
// others' pictures do not change, so the stage-wide request that comes with it is no change.
let addsUnderway = 0;

class MapLayerNode extends Konva.Layer {
  batchDraw(): this {
    if (addsUnderway > 0 || asked.has(this)) return this;
    asked.add(this);
    Konva.Util.requestAnimFrame(() => {
      if (asked.has(this)) this.draw();
    });
    return this;
  }

  draw(): this {
    asked.delete(this);
    return super.draw();
  }
}

// react-konva makes a node of each element type by looking its name up on Konva.
const MAP_LAYER = "MapLayer";
(Konva as unknown as Record<string, unknown>)[MAP_LAYER] = MapLayerNode;

/** A react-konva `Layer` whose node draws once per frame at most, and only when asked since its last draw. */
export const MapLayer = MAP_LAYER as unknown as typeof Layer;

/** Lets the stage's adds draw only the layer added, not every map layer again. Answers the undo. */
export function drawOnlyAddedLayers(stage: Konva.Stage): () => void {
  return aroundLayerAdds(stage, (_, add) => {
    addsUnderway++;
    try {
      return add();
    } finally {
      addsUnderway--;
    }
  });
}
