// Draws strips of a capture's picture on a canvas of the drawing worker's own: for each
// strip the parts that reach it, with the scene-graph classes the map uses on screen. A
// part's nodes are built once and kept while the strips drawn one after another still
// reach it, so that a part across two neighbouring strips is not built twice.
// Runs in a worker; it never touches a page.

import Konva from "konva/lib/Core";
import { SceneCanvas } from "konva/lib/Canvas";
import { useOffscreenCanvases } from "./offscreenCanvases";
import { partNode } from "./partNodes";
import { ShadowStamps } from "./shadowStamps";
import type { StripPart } from "./stripParts";
import type { CaptureFrame } from "./workerMessages";

export class StripPainter {
  private readonly canvas: SceneCanvas;
  private readonly root = new Konva.Group();
  private readonly stamps = new ShadowStamps();
  private readonly built = new Map<number, Konva.Node>();
  private painted = { y: 0, rows: 0 };
  /** Milliseconds the last `paint` spent making nodes, and drawing. */
  readonly spent = { build: 0, draw: 0 };

  constructor(
    private readonly scene: CaptureFrame,
    maxRows: number,
  ) {
    useOffscreenCanvases();
    this.canvas = new SceneCanvas({ width: scene.width, height: maxRows, pixelRatio: 1 });
    this.root.setAttrs({ x: scene.originX, scaleX: scene.scale, scaleY: scene.scale });
  }

  /** Draws `parts` on picture rows [y, y + rows) of the canvas; `read` then gives their pixels. */
  paint(y: number, rows: number, parts: readonly StripPart[]): void {
    const { scene, root, built } = this;
    const context = this.canvas.getContext()._context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, scene.width, rows);
    root.y(scene.originY - y);
    const keys = new Set(parts.map((part) => part.key));
    for (const [key, node] of built) {
      if (keys.has(key)) continue;
      node.destroy();
      built.delete(key);
    }
    const nodes: Konva.Node[] = [];
    const started = performance.now();
    for (const { key, part } of parts) {
      let node = built.get(key);
      if (!node) {
        node = partNode(part);
        root.add(node as Konva.Group);
        this.stamps.apply(node);
        built.set(key, node);
      }
      nodes.push(node);
    }
    const drawing = performance.now();
    for (const node of nodes) node.drawScene(this.canvas);
    this.spent.build = drawing - started;
    this.spent.draw = performance.now() - drawing;
    this.painted = { y, rows };
  }

  /** The RGBA pixels of picture rows [y, y + rows), within the rows last painted. */
  read(y: number, rows: number): Uint8Array {
    const { painted } = this;
    if (y < painted.y || y + rows > painted.y + painted.rows) throw new Error("rows outside the strip drawn");
    const pixels = this.canvas.getContext()._context.getImageData(0, y - painted.y, this.scene.width, rows).data;
    return new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.byteLength);
  }
}
