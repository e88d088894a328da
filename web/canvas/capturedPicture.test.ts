import { describe, expect, it } from "vitest";
import { capturedPicture } from "./capturedPicture";
import { svgWrapping } from "./model";

const BYTES = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x00, 0xff]);
const PNG_URL = `data:image/png;base64,${btoa(String.fromCharCode(...BYTES))}`;

describe("a captured picture", () => {
  it.each([
    { format: "png", dataUrl: PNG_URL, pngBytes: BYTES },
    { format: undefined, dataUrl: PNG_URL, pngBytes: BYTES },
    { format: "svg", dataUrl: svgWrapping(PNG_URL, 30, 20), pngBytes: undefined },
  ])("as $format: its data URL and its bytes", ({ format, dataUrl, pngBytes }) => {
    const picture = capturedPicture(BYTES, 30, 20, format);
    expect(picture.pngBytes).toBe(pngBytes);
    expect(picture.dataUrl).toBe(dataUrl);
    expect(picture.dataUrl).toBe(picture.dataUrl);
    expect([picture.width, picture.height]).toEqual([30, 20]);
  });
});
