// The map region an image capture covers: every card and always the map origin. It
// measures only and never draws.

import type { FileNode } from "@contract";
import { NODE_HEIGHT, NODE_WIDTH } from "./constants";

export interface CaptureLayout {
  minX: number;
  minY: number;
  width: number;
  height: number;
  stageX: number;
  stageY: number;
}

export function captureLayout(nodes: readonly Pick<FileNode, "posX" | "posY">[], scale: number, padding: number): CaptureLayout {
  let minX = 0;
  let minY = 0;
  let maxX = NODE_WIDTH;
  let maxY = NODE_HEIGHT;
  for (const node of nodes) {
    minX = Math.min(minX, node.posX);
    minY = Math.min(minY, node.posY);
    maxX = Math.max(maxX, node.posX + NODE_WIDTH);
    maxY = Math.max(maxY, node.posY + NODE_HEIGHT);
  }
  return {
    minX,
    minY,
    width: (maxX - minX) * scale + 2 * padding,
    height: (maxY - minY) * scale + 2 * padding,
    stageX: padding - minX * scale,
    stageY: padding - minY * scale,
  };
}

/** An SVG document whose only element is the PNG image. */
export function svgWrapping(pngDataUrl: string, width: number, height: number): string {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">` +
    `<image width="${width}" height="${height}" href="${pngDataUrl}" xlink:href="${pngDataUrl}"/></svg>`
  );
}
