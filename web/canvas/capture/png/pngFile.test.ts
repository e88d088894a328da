// @vitest-environment node
import { describe, expect, it } from "vitest";
import { crc32 } from "./checksums";
import { pngFile } from "./pngFile";
import { encodeStrip } from "./pngStrip";
import { firstDifference, inflate } from "./testInflate";

interface Decoded {
  width: number;
  height: number;
  channels: number;
  pixels: Uint8Array;
  crcsValid: boolean;
}

/** A reader of exactly what the encoder writes: 8-bit RGBA, each row with its own filter. */
async function decode(file: Uint8Array): Promise<Decoded> {
  const view = new DataView(file.buffer, file.byteOffset, file.byteLength);
  expect([...file.subarray(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  let at = 8;
  let width = 0;
  let height = 0;
  let crcsValid = true;
  let channels = 4;
  const data: Uint8Array[] = [];
  for (;;) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...file.subarray(at + 4, at + 8));
    const body = file.subarray(at + 8, at + 8 + length);
    if (crc32(file.subarray(at + 4, at + 8 + length)) !== view.getUint32(at + 8 + length)) crcsValid = false;
    if (type === "IHDR") {
      width = view.getUint32(at + 8);
      height = view.getUint32(at + 12);
      channels = body[9] === 2 ? 3 : 4;
      expect([body[8], ...body.subarray(10)]).toEqual([8, 0, 0, 0]);
    }
    if (type === "IDAT") data.push(body);
    at += 12 + length;
    if (type === "IEND") break;
  }
  const joined = new Uint8Array(data.reduce((n, part) => n + part.length, 0));
  data.reduce((offset, part) => (joined.set(part, offset), offset + part.length), 0);
  const inflated = await inflate(joined, "deflate"); // checks the Adler-32 as well
  const stride = width * channels;
  const pixels = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const row = inflated.subarray(y * (stride + 1), (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const above = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      pixels[y * stride + i] = (row[1 + i] + (row[0] === 2 ? above : row[0] === 1 ? left : 0)) & 255;
    }
  }
  return { width, height, channels, pixels, crcsValid };
}

function picture(width: number, height: number): Uint8Array {
  const pixels = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = (y * width + x) * 4;
      const card = x % 40 < 30 && y % 20 < 12;
      pixels[at] = card ? 255 : (x * 3) & 255;
      pixels[at + 1] = card ? 250 - (y & 7) : (y * 5) & 255;
      pixels[at + 2] = card ? 240 : 128;
      pixels[at + 3] = (x + y) % 17 === 0 ? 128 : 255;
    }
  }
  return pixels;
}

function encodeInStrips(
  width: number,
  height: number,
  pixels: Uint8Array,
  rowsPerStrip: number,
  channels: 3 | 4 = 4,
  withAbove = true,
): Uint8Array {
  const stride = width * 4;
  const strips = [];
  for (let y = 0; y < height; y += rowsPerStrip) {
    const rows = Math.min(rowsPerStrip, height - y);
    strips.push(
      encodeStrip({
        pixels: pixels.slice(y * stride, (y + rows) * stride),
        above: y > 0 && withAbove ? pixels.slice((y - 1) * stride, y * stride) : null,
        width,
        rows,
        channels,
        last: y + rows >= height,
      }),
    );
  }
  return pngFile(width, height, channels, strips);
}

describe("a PNG file from strips", () => {
  it.each([
    ["one strip", 61, 37, 37],
    ["strips of one row", 13, 9, 1],
    ["an uneven last strip", 61, 37, 10],
    ["a single pixel", 1, 1, 1],
  ])("%s reads back pixel for pixel", async (_, width, height, rows) => {
    const pixels = picture(width, height);
    const decoded = await decode(encodeInStrips(width, height, pixels, rows));
    expect(decoded.crcsValid).toBe(true);
    expect([decoded.width, decoded.height]).toEqual([width, height]);
    expect(firstDifference(decoded.pixels, pixels)).toBe(-1);
  });

  it("reads back strips given without the row above them, each first row standing on its own", async () => {
    const pixels = picture(61, 37);
    const decoded = await decode(encodeInStrips(61, 37, pixels, 10, 4, false));
    expect(firstDifference(decoded.pixels, pixels)).toBe(-1);
  });

  it("reads pixels that do not start on a four-byte boundary", async () => {
    const width = 5;
    const pixels = picture(width, 2);
    const shifted = new Uint8Array(pixels.length + 1);
    shifted.set(pixels, 1);
    const strip = encodeStrip({ pixels: shifted.subarray(1), above: null, width, rows: 2, channels: 4, last: true });
    expect((await decode(pngFile(width, 2, 4, [strip]))).pixels).toEqual(pixels);
  });

  it("leaves the alpha channel out of an opaque picture", async () => {
    const [width, height] = [23, 17];
    const pixels = picture(width, height).map((value, i) => (i % 4 === 3 ? 255 : value));
    const decoded = await decode(encodeInStrips(width, height, pixels, 5, 3));
    expect(decoded.channels).toBe(3);
    expect(firstDifference(decoded.pixels, pixels.filter((_, i) => i % 4 !== 3))).toBe(-1);
  });
});
