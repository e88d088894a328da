import { describe, expect, it } from "vitest";
import { buildCanvasPdf, canvasPdfLayout, MAX_PDF_PAGE_SIDE } from "./canvasPdf";
import { ONE_PIXEL_PNG, pdfMediaBoxes, pdfText } from "./testPdf";

describe("the one-page PDF of a picture", () => {
  it.each([
    { width: 1000, height: 600, page: [1048, 648], orientation: "landscape" },
    { width: 600, height: 1000, page: [648, 1048], orientation: "portrait" },
    { width: 500, height: 500, page: [548, 548], orientation: "landscape" },
  ])("$width × $height gives a $orientation page of $page", ({ width, height, page, orientation }) => {
    expect(canvasPdfLayout(width, height)).toEqual({
      pageWidth: page[0],
      pageHeight: page[1],
      orientation,
      imageWidth: width,
      imageHeight: height,
    });
    expect(pdfMediaBoxes(buildCanvasPdf(ONE_PIXEL_PNG, width, height))).toEqual([page]);
  });

  it("places the picture at 24, 24 with one point per pixel", () => {
    // The image is drawn through the matrix "w 0 0 h x y cm", y measured from the page bottom.
    const matrix = pdfText(buildCanvasPdf(ONE_PIXEL_PNG, 1000, 600)).match(/([\d.]+) 0 0 ([\d.]+) ([\d.]+) ([\d.]+) cm/);
    expect(matrix?.slice(1).map(Number)).toEqual([1000, 600, 24, 648 - 24 - 600]);
  });

  it.each([
    { width: 40_000, height: 20_000 },
    { width: 3_000, height: 90_000 },
    { width: 14_353, height: 14_353 },
  ])("keeps a $width × $height picture within the largest page, scaled to fit", ({ width, height }) => {
    const layout = canvasPdfLayout(width, height);
    expect(Math.max(layout.pageWidth, layout.pageHeight)).toBeCloseTo(MAX_PDF_PAGE_SIDE, 6);
    expect(layout.imageWidth / layout.imageHeight).toBeCloseTo(width / height, 9);
    expect(layout.pageWidth - layout.imageWidth).toBeCloseTo(48, 9);
    const [[pageWidth, pageHeight]] = pdfMediaBoxes(buildCanvasPdf(ONE_PIXEL_PNG, width, height));
    expect(Math.max(pageWidth, pageHeight)).toBeLessThanOrEqual(MAX_PDF_PAGE_SIDE + 0.01);
  });
});
