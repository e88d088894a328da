// The one-page PDF of a map picture: the picture with a 24 pt margin, one picture pixel to
// one point. A page never grows past what PDF viewers open: a larger picture is scaled
// down to fit instead of giving a page no viewer shows.

import { jsPDF } from "jspdf";

const MARGIN = 24;
/**
 * Pictures are stored deflated, their rows Paeth-filtered: the document decodes the PNG and
 * compresses its pixels again (level 9), it never copies the PNG's own compressed data.
 */
export const PICTURE_COMPRESSION = "SLOW";
/** The largest page side, in points, that PDF viewers open. */
export const MAX_PDF_PAGE_SIDE = 14_400;

export interface CanvasPdfLayout {
  pageWidth: number;
  pageHeight: number;
  orientation: "landscape" | "portrait";
  imageWidth: number;
  imageHeight: number;
}

export function canvasPdfLayout(width: number, height: number): CanvasPdfLayout {
  const room = MAX_PDF_PAGE_SIDE - 2 * MARGIN;
  const fit = Math.min(1, room / width, room / height);
  const imageWidth = width * fit;
  const imageHeight = height * fit;
  return {
    pageWidth: imageWidth + 2 * MARGIN,
    pageHeight: imageHeight + 2 * MARGIN,
    orientation: width >= height ? "landscape" : "portrait",
    imageWidth,
    imageHeight,
  };
}

/** The document's bytes for a PNG data URL of the given size in pixels. */
export function buildCanvasPdf(pngDataUrl: string, width: number, height: number): Uint8Array {
  const layout = canvasPdfLayout(width, height);
  const doc = new jsPDF({
    unit: "pt",
    format: [layout.pageWidth, layout.pageHeight],
    orientation: layout.orientation,
  });
  doc.addImage(pngDataUrl, "PNG", MARGIN, MARGIN, layout.imageWidth, layout.imageHeight, undefined, PICTURE_COMPRESSION);
  return new Uint8Array(doc.output("arraybuffer"));
}
