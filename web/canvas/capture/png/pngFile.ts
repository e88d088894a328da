// Joins the encoded strips of a picture, RGB or RGBA, into one PNG file: signature, header, the
// compressed stream's own header, the strips' chunks in order, the stream's checksum, end.

import { adler32Combine } from "./checksums";
import { frameChunk } from "./chunk";
import type { EncodedStrip } from "./pngStrip";

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
// Deflate with a 32 KiB window, fastest compression; the pair is a multiple of 31.
const ZLIB_HEADER = [0x78, 0x01];
const BIT_DEPTH = 8;
const COLOUR_TYPE = { 3: 2, 4: 6 } as const; // RGB, RGBA

function chunk(type: string, data: Uint8Array): Uint8Array {
  const bytes = new Uint8Array(12 + data.length);
  bytes.set(data, 8);
  frameChunk(bytes, type, data.length);
  return bytes;
}

function header(width: number, height: number, channels: 3 | 4): Uint8Array {
  const data = new Uint8Array(13);
  const view = new DataView(data.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  data[8] = BIT_DEPTH;
  data[9] = COLOUR_TYPE[channels];
  return data; // deflate compression, adaptive filtering, no interlace: all zero
}

/** The PNG file of a `width` × `height` picture from its strips, top to bottom. */
export function pngFile(width: number, height: number, channels: 3 | 4, strips: readonly EncodedStrip[]): Uint8Array {
  let adler = 1;
  for (const strip of strips) adler = adler32Combine(adler, strip.adler, strip.filteredLength);
  const checksum = new Uint8Array(4);
  new DataView(checksum.buffer).setUint32(0, adler);
  const parts = [
    new Uint8Array(SIGNATURE),
    chunk("IHDR", header(width, height, channels)),
    chunk("IDAT", new Uint8Array(ZLIB_HEADER)),
    ...strips.map((strip) => strip.chunk),
    chunk("IDAT", checksum),
    chunk("IEND", new Uint8Array(0)),
  ];
  const file = new Uint8Array(parts.reduce((total, part) => total + part.length, 0));
  let at = 0;
  for (const part of parts) {
    file.set(part, at);
    at += part.length;
  }
  return file;
}
