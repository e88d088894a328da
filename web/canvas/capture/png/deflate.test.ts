// @vitest-environment node
import { describe, expect, it } from "vitest";
import { firstDifference, inflate } from "./testInflate";
import { BitWriter } from "./bitWriter";
import { deflate, DeflateScratch } from "./deflate";

function compress(pieces: Uint8Array[]): Uint8Array {
  const out = new BitWriter(16);
  const scratch = new DeflateScratch();
  pieces.forEach((piece, i) => deflate(piece, piece.length, i === pieces.length - 1, scratch, out));
  return out.bytes.slice(0, out.length);
}

function random(length: number, seed = 1): Uint8Array {
  const bytes = new Uint8Array(length);
  let state = seed;
  for (let i = 0; i < length; i++) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

const text = (value: string) => new TextEncoder().encode(value);

describe("deflate", () => {
  const cases: [string, Uint8Array][] = [
    ["nothing", new Uint8Array(0)],
    ["one byte", new Uint8Array([42])],
    ["short text", text("the quick brown fox jumps over the lazy dog")],
    ["a long run of one value", new Uint8Array(100_000).fill(7)],
    ["repeated text far apart", text("abcdefgh".repeat(10) + "x".repeat(40_000) + "abcdefgh".repeat(10))],
    ["noise (stored blocks)", random(200_000)],
    ["more tokens than one block holds", random(300_000).map((b) => b & 3)],
    ["a picture-like pattern", new Uint8Array(150_000).map((_, i) => (i % 997 < 40 ? i & 255 : 0))],
  ];

  it.each(cases)("gives back %s", async (_, data) => {
    expect(firstDifference(await inflate(compress([data]), "deflate-raw"), data)).toBe(-1);
  });

  it("joins pieces compressed one by one into one stream", async () => {
    const pieces = [random(70_000, 3).map((b) => b & 7), new Uint8Array(5000).fill(1), text("end of the picture")];
    const joined = new Uint8Array(pieces.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const piece of pieces) {
      joined.set(piece, at);
      at += piece.length;
    }
    expect(firstDifference(await inflate(compress(pieces), "deflate-raw"), joined)).toBe(-1);
  });

  it("ends a piece that is not the last on a byte boundary, with an empty stored block", () => {
    const out = new BitWriter(16);
    deflate(text("abc"), 3, false, new DeflateScratch(), out);
    expect([...out.bytes.subarray(out.length - 4, out.length)]).toEqual([0x00, 0x00, 0xff, 0xff]);
  });

  it("shrinks what repeats", () => {
    expect(compress([new Uint8Array(1_000_000)]).length).toBeLessThan(10_000);
  });
});
