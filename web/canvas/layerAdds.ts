// The one hook on a stage's adds of layers that the map's layer handling shares: each use
// wraps the adds before it, and its undo puts back the add it found.

import type Konva from "konva";

/** Runs `around` at each add of layers to the stage, with the add to call inside it. Answers the undo. */
export function aroundLayerAdds(
  stage: Konva.Stage,
  around: (layers: Konva.Layer[], add: () => Konva.Stage) => Konva.Stage,
): () => void {
  const add = stage.add;
  stage.add = function (this: Konva.Stage, ...layers: Konva.Layer[]) {
    return around(layers, () => add.apply(this, layers as [Konva.Layer, ...Konva.Layer[]]));
  };
  return () => {
    stage.add = add;
  };
}
