// @vitest-environment node
import { describe, expect, it } from "vitest";
import { canonicalCodes, codeLengths } from "./huffman";

/** Kraft's sum of the used lengths: exactly 1 for a complete code. */
function kraft(lengths: Uint8Array): number {
  return [...lengths].reduce((sum, length) => (length ? sum + 2 ** -length : sum), 0);
}

describe("codeLengths", () => {
  const fibonacci = (count: number) => {
    const values = [1, 1];
    while (values.length < count) values.push(values[values.length - 1] + values[values.length - 2]);
    return values;
  };
  const cases: [string, number[], number][] = [
    ["no symbol used", [0, 0, 0], 15],
    ["one symbol used", [0, 5, 0], 15],
    ["two symbols", [3, 9], 15],
    ["even counts", Array(19).fill(4), 7],
    ["skewed counts past the limit", fibonacci(30), 15],
    ["skewed counts past a short limit", fibonacci(19), 7],
    ["many rare symbols", [1_000_000, ...Array(285).fill(1)], 15],
  ];

  it.each(cases)("%s: a complete code within the limit", (_, counts, limit) => {
    const lengths = new Uint8Array(counts.length);
    codeLengths(Uint32Array.from(counts), counts.length, limit, lengths);
    expect(kraft(lengths)).toBe(1);
    expect(Math.max(...lengths)).toBeLessThanOrEqual(limit);
    counts.forEach((count, symbol) => {
      if (count > 0) expect(lengths[symbol]).toBeGreaterThan(0);
    });
  });

  it("gives the more frequent symbol the code no longer than the rarer one's", () => {
    const counts = Uint32Array.from([50, 1, 20, 3, 7]);
    const lengths = new Uint8Array(5);
    codeLengths(counts, 5, 15, lengths);
    expect(lengths[0]).toBeLessThanOrEqual(lengths[2]);
    expect(lengths[2]).toBeLessThanOrEqual(lengths[4]);
    expect(lengths[4]).toBeLessThanOrEqual(lengths[1]);
  });
});

describe("canonicalCodes", () => {
  it("numbers codes in order of length then symbol, bit-reversed", () => {
    // The example of RFC 1951, section 3.2.2: lengths 3 3 3 3 3 2 4 4.
    const lengths = Uint8Array.from([3, 3, 3, 3, 3, 2, 4, 4]);
    const codes = new Uint16Array(8);
    canonicalCodes(lengths, 8, codes);
    const reverse = (code: number, bits: number) => parseInt(code.toString(2).padStart(bits, "0").split("").reverse().join(""), 2);
    expect([...codes].map((code, s) => reverse(code, lengths[s]))).toEqual([0b010, 0b011, 0b100, 0b101, 0b110, 0b00, 0b1110, 0b1111]);
  });
});
