// Shadows for the drawing workers, drawn once and stamped. A blurred shadow is the costliest
// thing a card draws, and thousands of cards cast the same one: each distinct shadow (shape,
// attributes, scale) is drawn once on a small canvas, and every shape that casts it gets a
// picture of it placed just under it instead, then draws without its own. The result is the
// same shadow in the same place; only shapes that are scaled evenly and not turned get a
// stamp, the others keep drawing their own.

import Konva from "konva/lib/Core";
import { Image as KonvaImage } from "konva/lib/shapes/Image";
import { SceneCanvas } from "konva/lib/Canvas";

interface Stamp {
  canvas: OffscreenCanvas;
  /** The stamp's corner from the caster's parent's origin, in pixels. */
  x: number;
  y: number;
}

/** How far a canvas shadow of blur b reaches: its Gaussian has σ = b / 2; 4σ leaves nothing. */
const reachOf = (blur: number) => 2 * blur;

export class ShadowStamps {
  private readonly stamps = new Map<string, Stamp>();

  /** Gives every shadow-casting shape in `node`'s tree a stamp of its shadow. */
  apply(node: Konva.Node): void {
    if (node instanceof Konva.Container) {
      for (const child of [...node.getChildren()]) this.apply(child);
      return;
    }
    if (!(node instanceof Konva.Shape) || !node.hasShadow()) return;
    const parent = node.getParent();
    if (!parent) return;
    const [a, b, c, d] = parent.getAbsoluteTransform().getMatrix();
    if (b !== 0 || c !== 0 || a !== d || a <= 0) return;
    const stamp = this.stampOf(node, a);
    const picture = new KonvaImage({
      image: stamp.canvas as unknown as CanvasImageSource,
      x: stamp.x / a,
      y: stamp.y / a,
      width: stamp.canvas.width / a,
      height: stamp.canvas.height / a,
      opacity: node.opacity(),
      listening: false,
    });
    parent.add(picture);
    picture.zIndex(node.zIndex());
    node.shadowEnabled(false);
  }

  private stampOf(shape: Konva.Shape, scale: number): Stamp {
    const key = `${shape.getClassName()}|${scale}|${JSON.stringify(shape.getAttrs())}`;
    let stamp = this.stamps.get(key);
    if (!stamp) {
      stamp = drawStamp(shape, scale);
      this.stamps.set(key, stamp);
    }
    return stamp;
  }
}

/**
 * Draws only the shadow of `shape` as it falls at `scale`: the shape itself is moved far
 * to the left of the stamp's canvas and its shadow thrown back by as much, so that only the
 * shadow lands on the canvas.
 */
function drawStamp(shape: Konva.Shape, scale: number): Stamp {
  const copy = shape.clone({ opacity: 1 }) as Konva.Shape;
  const holder = new Konva.Group({ scaleX: scale, scaleY: scale });
  holder.add(copy);
  const box = copy.getClientRect({ skipShadow: true });
  const ownScale = Math.abs(copy.scaleX());
  const blur = copy.shadowBlur() * scale * ownScale;
  const offsetX = copy.shadowOffsetX() * scale * ownScale;
  const offsetY = copy.shadowOffsetY() * scale * ownScale;
  const reach = reachOf(blur);
  const left = Math.floor(box.x + Math.min(0, offsetX) - reach);
  const top = Math.floor(box.y + Math.min(0, offsetY) - reach);
  const width = Math.ceil(box.x + box.width + Math.max(0, offsetX) + reach) - left;
  const height = Math.ceil(box.y + box.height + Math.max(0, offsetY) + reach) - top;
  const away = width + box.width + 16;
  const canvas = new SceneCanvas({ width, height, pixelRatio: 1 });
  holder.position({ x: -left - away, y: -top });
  copy.shadowOffsetX(copy.shadowOffsetX() + away / (scale * ownScale));
  copy.drawScene(canvas);
  holder.destroy();
  return { canvas: canvas._canvas as unknown as OffscreenCanvas, x: left, y: top };
}
