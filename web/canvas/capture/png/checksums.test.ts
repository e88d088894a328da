// @vitest-environment node
import { describe, expect, it } from "vitest";
import { adler32, adler32Combine, crc32 } from "./checksums";

const text = (value: string) => new TextEncoder().encode(value);

describe("checksums", () => {
  it("matches the published check values", () => {
    expect(crc32(text("123456789"))).toBe(0xcbf43926);
    expect(adler32(text("Wikipedia"))).toBe(0x11e60398);
  });

  it("continues a CRC over a second run", () => {
    expect(crc32(text("6789"), crc32(text("12345")))).toBe(0xcbf43926);
  });

  it.each([0, 1, 5551, 5552, 65521, 65522, 200_000])("combines Adler-32 across a split at %i", (split) => {
    const bytes = new Uint8Array(200_000).map((_, i) => (i * 7 + (i >> 9)) & 255);
    const whole = adler32(bytes);
    const first = adler32(bytes.subarray(0, split));
    const second = adler32(bytes.subarray(split));
    expect(adler32Combine(first, second, bytes.length - split)).toBe(whole);
  });
});
