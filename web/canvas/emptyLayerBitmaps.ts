// Keeps the map's empty layers from holding stage-sized bitmaps: a layer with nothing in it
// (the drag layers between drags, the handles and guides while idle) draws into a 0x0 canvas
// and keeps a 0x0 hit canvas, and gets both back at full size in the same draw that first
// puts something in it. An empty layer looks the same either way, and has nothing to hit. It
// never touches a layer with content.

import type Konva from "konva";
import { aroundLayerAdds } from "./layerAdds";

type FittedLayer = Konva.Layer & { _setSmoothEnabled?: () => void };

/** Sizes the layer's scene canvas for what it is about to draw: the stage's size, or 0x0 when empty. */
export function fitLayerBitmap(layer: Konva.Layer): void {
  const full = layer.hasChildren();
  const width = full ? layer.getWidth() || 0 : 0;
  const height = full ? layer.getHeight() || 0 : 0;
  const canvas = layer.getCanvas();
  if (canvas.width === width * canvas.pixelRatio && canvas.height === height * canvas.pixelRatio) return;
  canvas.setSize(width, height);
  // A resized canvas starts with a fresh context; the layer's smoothing is set again, as the stage's own resize does.
  (layer as FittedLayer)._setSmoothEnabled?.();
}

/**
 * Konva sizes a listening layer's hit canvas to the stage at every resize and hit draw; an
 * empty layer's stays 0x0 instead. Answers the undo.
 */
function keepEmptyHitCanvasFree(layer: Konva.Layer): () => void {
  const stageSized = layer._syncHitCanvasSize;
  layer._syncHitCanvasSize = () => {
    if (layer.hasChildren()) stageSized.call(layer);
    else layer.getHitCanvas().setSizeIfChanged(0, 0);
  };
  layer._syncHitCanvasSize();
  return () => {
    delete (layer as { _syncHitCanvasSize?: unknown })._syncHitCanvasSize;
    layer._syncHitCanvasSize();
  };
}

const NO_SIZE = { width: 0, height: 0 };

/**
 * The stage sizes each layer's bitmap to itself as it adds the layer and at every resize; an
 * empty layer's stays 0x0 instead of being made at full size only to be let go at its draw.
 * Answers the undo.
 */
function keepEmptySceneCanvasFree(layer: Konva.Layer): () => void {
  const stageSized = layer._setSize;
  layer._setSize = (size) => stageSized.call(layer, layer.hasChildren() ? size : NO_SIZE);
  return () => {
    delete (layer as { _setSize?: unknown })._setSize;
  };
}

/** Fits the layer before each of its draws; answers the undo. */
function fitLayer(layer: Konva.Layer): () => void {
  const undoScene = keepEmptySceneCanvasFree(layer);
  const undoHit = keepEmptyHitCanvasFree(layer);
  layer.on("beforeDraw.emptyBitmap", () => fitLayerBitmap(layer));
  return () => {
    layer.off("beforeDraw.emptyBitmap");
    undoHit();
    undoScene();
  };
}

/**
 * Fits every layer of the stage before each of its draws, those added later included: the
 * stage draws a layer as it is added, so a layer is fitted before that first draw. Answers
 * the undo.
 */
export function keepEmptyLayersBitmapFree(stage: Konva.Stage): () => void {
  const undos = new Map<Konva.Layer, () => void>();
  const fit = (layer: Konva.Layer) => {
    if (!undos.has(layer)) undos.set(layer, fitLayer(layer));
  };
  for (const layer of stage.getLayers()) fit(layer);
  const undoAdds = aroundLayerAdds(stage, (layers, add) => {
    for (const layer of layers) fit(layer);
    return add();
  });
  return () => {
    undoAdds();
    for (const undo of undos.values()) undo();
  };
}
