// One horizontal strip of a picture's RGBA pixels made ready for the PNG file, with or
// without the alpha channel: each row filtered against the row above it ("Up"), or, for a
// strip given without the row above it, its first row as it is ("None"); the strip
// compressed on its own and wrapped in one IDAT chunk with its CRC. Strips of one picture can be encoded in any order and on any thread;
// `pngFile` joins them. It never changes the pixels it is given.

import { BitWriter } from "./bitWriter";
import { adler32 } from "./checksums";
import { frameChunk } from "./chunk";
import { deflate, DeflateScratch } from "./deflate";

const FILTER_NONE = 0;
const FILTER_UP = 2;
const HIGH_BITS = 0x80808080 | 0;
const LOW_BITS = 0x7f7f7f7f;

export interface StripPixels {
  /** `rows` rows of `width` RGBA pixels, top to bottom. */
  pixels: Uint8Array;
  /**
   * The picture's row just above the strip, exactly as the file has it; or null, and the
   * strip's first row stands on its own.
   */
  above: Uint8Array | null;
  width: number;
  rows: number;
  /** 4 keeps the alpha channel; 3 leaves it out, for a picture known to be opaque. */
  channels: 3 | 4;
  /** The picture's last strip: its compressed data ends the stream. */
  last: boolean;
}

export interface EncodedStrip {
  /** A whole IDAT chunk: length, type, compressed data, CRC. */
  chunk: Uint8Array;
  /** Adler-32 of the filtered bytes the strip compressed, and their number. */
  adler: number;
  filteredLength: number;
}

/** Buffers one encoder reuses from strip to strip. */
export class StripScratch {
  filtered = new Uint8Array(0);
  row = new Int32Array(0);
  readonly deflate = new DeflateScratch();
  readonly out = new BitWriter(1 << 20);
}

/**
 * Writes each row as the "Up" filter has it: a filter byte, then every byte less the byte
 * above it (modulo 256), computed four bytes at a time; with three channels the alpha
 * bytes are then left out.
 */
export function filterUp(
  strip: Pick<StripPixels, "pixels" | "above" | "width" | "rows" | "channels">,
  scratch: StripScratch,
): Uint8Array {
  const stride = strip.width * 4;
  const rowLength = strip.width * strip.channels;
  const size = (rowLength + 1) * strip.rows;
  if (scratch.filtered.length < size) scratch.filtered = new Uint8Array(size);
  if (scratch.row.length < strip.width) scratch.row = new Int32Array(strip.width);
  const out = scratch.filtered;
  const row = scratch.row;
  const rowBytes = new Uint8Array(row.buffer, 0, stride);
  // Whole-word reads need four-byte alignment; pixels read back from a canvas have it.
  const pixels = strip.pixels.byteOffset % 4 === 0 ? strip.pixels : strip.pixels.slice();
  const above = strip.above && strip.above.byteOffset % 4 !== 0 ? strip.above.slice() : strip.above;
  const words = new Int32Array(pixels.buffer, pixels.byteOffset, (strip.rows * stride) >> 2);
  const aboveWords = above ? new Int32Array(above.buffer, above.byteOffset, strip.width) : null;
  for (let y = 0; y < strip.rows; y++) {
    const at = y * (rowLength + 1);
    const current = y * strip.width;
    if (y === 0 && !aboveWords) {
      out[at] = FILTER_NONE;
      rowBytes.set(pixels.subarray(0, stride));
    } else {
      out[at] = FILTER_UP;
      const prior = y === 0 ? aboveWords! : words;
      const priorStart = y === 0 ? 0 : current - strip.width;
      for (let x = 0; x < strip.width; x++) {
        const a = words[current + x];
        const b = prior[priorStart + x];
        // Byte-wise a − b without borrows between bytes, in 32-bit integers throughout.
        row[x] = (((a | HIGH_BITS) - (b & LOW_BITS)) | 0) ^ ((a ^ ~b) & HIGH_BITS);
      }
    }
    if (strip.channels === 4) {
      out.set(rowBytes, at + 1);
      continue;
    }
    for (let x = 0, to = at + 1; x < stride; x += 4, to += 3) {
      out[to] = rowBytes[x];
      out[to + 1] = rowBytes[x + 1];
      out[to + 2] = rowBytes[x + 2];
    }
  }
  return out.subarray(0, size);
}

export function encodeStrip(strip: StripPixels, scratch: StripScratch = new StripScratch()): EncodedStrip {
  const filtered = filterUp(strip, scratch);
  const adler = adler32(filtered);
  const out = scratch.out;
  out.reset();
  out.reserve(8);
  out.length = 8; // room for the chunk's length and type
  deflate(filtered, filtered.length, strip.last, scratch.deflate, out);
  const dataLength = out.length - 8;
  out.reserve(4);
  frameChunk(out.bytes, "IDAT", dataLength);
  return { chunk: out.bytes.slice(0, 12 + dataLength), adler, filteredLength: filtered.length };
}
