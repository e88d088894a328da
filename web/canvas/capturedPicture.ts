// A drawn picture as the capture hands it on. Its data URL is made the first time it is
// read: a PNG written to a file goes out as its own bytes, and encoding tens of megabytes
// to base64 only to decode them again cost a quarter of a second.

import { encodeBase64 } from "../ui";
import type { ExportCanvasResult } from "./canvasViewProps";
import { svgWrapping } from "./model";

export function capturedPicture(png: Uint8Array, width: number, height: number, format?: string): ExportCanvasResult {
  const svg = format === "svg";
  let dataUrl: string | undefined;
  return {
    width,
    height,
    pngBytes: svg ? undefined : png,
    get dataUrl() {
      if (dataUrl === undefined) {
        const pngUrl = `data:image/png;base64,${encodeBase64(png)}`;
        dataUrl = svg ? svgWrapping(pngUrl, width, height) : pngUrl;
      }
      return dataUrl;
    },
  };
}
