// Conversions between stage pixels and map units, and the viewport changes of the map:
// a map point m lies on the stage at pan + zoom × m. A zoom never leaves 0.1..3.

import type { FileNode, PanState } from "@contract";
import type { Viewport } from "./mapRecords";
import { EMPTY_FIT_ZOOM, FIT_MARGIN, KEY_STEP, MAX_ZOOM, MIN_ZOOM, NODE_HEIGHT, NODE_WIDTH } from "./constants";

export interface Point {
  x: number;
  y: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export function clampZoom(zoom: number): number {
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));
}

export function stageToMap(point: Point, pan: PanState, zoom: number): Point {
  return { x: (point.x - pan.x) / zoom, y: (point.y - pan.y) / zoom };
}

export function mapToStage(point: Point, pan: PanState, zoom: number): Point {
  return { x: pan.x + zoom * point.x, y: pan.y + zoom * point.y };
}

/** A client point (window pixels) to map units, given where the canvas element starts. */
export function clientToMap(client: Point, elementOrigin: Point, pan: PanState, zoom: number): Point {
  return stageToMap({ x: client.x - elementOrigin.x, y: client.y - elementOrigin.y }, pan, zoom);
}

/** Zooms by a factor, keeping the map point under the pointer where it is. */
export function zoomAboutPoint(viewport: Viewport, factor: number, pointer: Point): Viewport {
  const zoom = clampZoom(viewport.zoom * factor);
  const anchor = stageToMap(pointer, viewport.pan, viewport.zoom);
  return {
    zoom,
    pan: { x: pointer.x - anchor.x * zoom, y: pointer.y - anchor.y * zoom },
    gridVisible: viewport.gridVisible,
  };
}

/** The wheel's factor: away from the user (deltaY > 0) zooms out, anything else zooms in. */
export function wheelFactor(deltaY: number, step: number): number {
  return deltaY > 0 ? 1 / step : step;
}

/** The root's own zoom step: about the map origin, so the pan stays as it is. */
export function stepZoom(viewport: Viewport, direction: "in" | "out"): Viewport {
  const zoom = direction === "in" ? Math.min(MAX_ZOOM, viewport.zoom * KEY_STEP) : Math.max(MIN_ZOOM, viewport.zoom / KEY_STEP);
  return { ...viewport, zoom, pan: { ...viewport.pan } };
}

/** The box around all cards, at least one card in size; none without nodes. */
export function cardsBox(nodes: readonly Pick<FileNode, "posX" | "posY">[]): Rect | null {
  if (nodes.length === 0) return null;
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const node of nodes) {
    minX = Math.min(minX, node.posX);
    minY = Math.min(minY, node.posY);
    maxX = Math.max(maxX, node.posX + NODE_WIDTH);
    maxY = Math.max(maxY, node.posY + NODE_HEIGHT);
  }
  return { x: minX, y: minY, width: Math.max(NODE_WIDTH, maxX - minX), height: Math.max(NODE_HEIGHT, maxY - minY) };
}

/** The viewport that shows every card with a margin around them; none before the stage has a size. */
export function fitViewport(nodes: readonly Pick<FileNode, "posX" | "posY">[], stage: Size, current: Viewport): Viewport | null {
  if (stage.width === 0 || stage.height === 0) return null;
  const box = cardsBox(nodes);
  if (!box) return { zoom: EMPTY_FIT_ZOOM, pan: { x: 0, y: 0 }, gridVisible: current.gridVisible };
  const zoom = clampZoom(
    Math.min((stage.width - 2 * FIT_MARGIN) / box.width, (stage.height - 2 * FIT_MARGIN) / box.height),
  );
  const centreX = box.x + box.width / 2;
  const centreY = box.y + box.height / 2;
  return {
    zoom,
    pan: { x: stage.width / 2 - centreX * zoom, y: stage.height / 2 - centreY * zoom },
    gridVisible: current.gridVisible,
  };
}

/** The viewport that brings a card's centre to the middle of the stage at the current zoom. */
export function panToNodeViewport(node: Pick<FileNode, "posX" | "posY">, stage: Size, current: Viewport): Viewport | null {
  if (stage.width === 0 || stage.height === 0) return null;
  return {
    zoom: current.zoom,
    pan: {
      x: stage.width / 2 - (node.posX + NODE_WIDTH / 2) * current.zoom,
      y: stage.height / 2 - (node.posY + NODE_HEIGHT / 2) * current.zoom,
    },
    gridVisible: current.gridVisible,
  };
}

/** The map area the stage shows. */
export function visibleArea(viewport: Viewport, stage: Size): Rect {
  return {
    x: -viewport.pan.x / viewport.zoom,
    y: -viewport.pan.y / viewport.zoom,
    width: stage.width / viewport.zoom,
    height: stage.height / viewport.zoom,
  };
}

export function easeOutCubic(t: number): number {
  return 1 - (1 - t) ** 3;
}

/** The viewport of one animation frame, elapsed ms after the start of a change lasting `duration`. */
export function animationFrame(from: Viewport, to: Viewport, elapsed: number, duration: number): { viewport: Viewport; done: boolean } {
  const t = Math.min(elapsed / duration, 1);
  const e = easeOutCubic(t);
  const mix = (a: number, b: number) => a + (b - a) * e;
  return {
    viewport: {
      zoom: mix(from.zoom, to.zoom),
      pan: { x: mix(from.pan.x, to.pan.x), y: mix(from.pan.y, to.pan.y) },
      gridVisible: to.gridVisible,
    },
    done: t >= 1,
  };
}

export function pointerDistance(a: Point, b: Point): number {
  return Math.hypot(a.x - b.x, a.y - b.y);
}
