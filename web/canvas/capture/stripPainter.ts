// Draws strips of a capture's picture on a canvas of the drawing worker's own: for each
// strip only the items that reach it, with the scene-graph classes the map uses on screen.
// Runs in a worker; it never touches a page.

import Konva from "konva/lib/Core";
import { SceneCanvas } from "konva/lib/Canvas";
import { useOffscreenCanvases } from "./offscreenCanvases";
import { partNode } from "./partNodes";
import { ShadowStamps } from "./shadowStamps";
import type { CaptureScene } from "./scene";

export class StripPainter {
  private readonly canvas: SceneCanvas;
  private readonly root = new Konva.Group();
  private readonly stamps = new ShadowStamps();

  constructor(
    private readonly scene: CaptureScene,
    maxRows: number,
  ) {
    useOffscreenCanvases();
    this.canvas = new SceneCanvas({ width: scene.width, height: maxRows, pixelRatio: 1 });
    this.root.setAttrs({ x: scene.originX, scaleX: scene.scale, scaleY: scene.scale });
  }

  /** The RGBA pixels of picture rows [y, y + rows). */
  paint(y: number, rows: number): Uint8ClampedArray {
    const { scene, root } = this;
    const context = this.canvas.getContext()._context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, scene.width, rows);
    root.y(scene.originY - y);
    // Map rows that reach the strip.
    const top = (y - scene.originY) / scene.scale;
    const bottom = (y + rows - scene.originY) / scene.scale;
    for (const layer of scene.layers) {
      for (const item of layer) {
        if (item.bottom < top || item.top > bottom) continue;
        const node = partNode(item.part);
        root.add(node as Konva.Group);
        this.stamps.apply(node);
        node.drawScene(this.canvas);
        node.destroy();
      }
    }
    return context.getImageData(0, 0, scene.width, rows).data;
  }
}
