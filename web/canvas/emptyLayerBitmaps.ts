// Keeps the map's empty layers from holding a stage-sized bitmap: a layer with nothing in it
// (the drag layers between drags, the handles and guides while idle) draws into a 0x0 canvas,
// and gets its full-size canvas back in the same draw that first puts something in it. An
// empty layer looks the same either way. It never touches a layer with content, nor the hit
// canvases.

import type Konva from "konva";

type SmoothedLayer = Konva.Layer & { _setSmoothEnabled?: () => void };

/** Sizes the layer's scene canvas for what it is about to draw: the stage's size, or 0x0 when empty. */
export function fitLayerBitmap(layer: Konva.Layer): void {
  const full = layer.hasChildren();
  const width = full ? layer.getWidth() || 0 : 0;
  const height = full ? layer.getHeight() || 0 : 0;
  const canvas = layer.getCanvas();
  if (canvas.width === width * canvas.pixelRatio && canvas.height === height * canvas.pixelRatio) return;
  canvas.setSize(width, height);
  // A resized canvas starts with a fresh context; the layer's smoothing is set again, as the stage's own resize does.
  (layer as SmoothedLayer)._setSmoothEnabled?.();
}

/** Fits every layer of the stage before each of its draws; answers the undo. */
export function keepEmptyLayersBitmapFree(stage: Konva.Stage): () => void {
  const layers = stage.getLayers();
  for (const layer of layers) layer.on("beforeDraw.emptyBitmap", () => fitLayerBitmap(layer));
  return () => {
    for (const layer of layers) layer.off("beforeDraw.emptyBitmap");
  };
}
