// Reading back the documents the exports write, for the tests: the page boxes and the raw
// text of an uncompressed PDF. Test support only; the page never imports it.

/** A valid PNG of one transparent pixel. */
export const ONE_PIXEL_PNG =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

export const pdfText = (bytes: Uint8Array) => new TextDecoder("latin1").decode(bytes);

/** Each page's width and height in points, in page order. */
export function pdfMediaBoxes(bytes: Uint8Array): number[][] {
  return [...pdfText(bytes).matchAll(/\/MediaBox \[([^\]]+)\]/g)].map((match) => {
    const [x0, y0, x1, y1] = match[1].trim().split(/\s+/).map(Number);
    return [x1 - x0, y1 - y0];
  });
}
