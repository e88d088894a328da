// The two checksums a PNG file carries: CRC-32 over every chunk, Adler-32 over the
// compressed picture's bytes. The picture is compressed in strips, each on its own, so the
// Adler-32 of the whole is combined from the strips' own without reading the bytes again.

const CRC_TABLE = (() => {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  return table;
})();

/** Continues a CRC-32 (start from 0) over `bytes`. */
export function crc32(bytes: Uint8Array, crc = 0): number {
  let c = ~crc;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return ~c >>> 0;
}

const ADLER_BASE = 65521;
// The most bytes that can be summed before the sums must be reduced: few enough that both
// stay below 2^31, so that they stay small integers for the script engine.
const ADLER_RUN = 3800;

/** The Adler-32 of `bytes`. */
export function adler32(bytes: Uint8Array): number {
  // Kept this plain on purpose: the script engine compiles this shape to a tight loop, while
  // default parameters or a caller-given range made it many times slower.
  let a = 1;
  let b = 0;
  let i = 0;
  const end = bytes.length;
  while (i < end) {
    const stop = Math.min(end, i + ADLER_RUN);
    for (; i < stop; i++) {
      // The run is short enough that neither sum passes 2^31: "| 0" only keeps them integers.
      a = (a + bytes[i]) | 0;
      b = (b + a) | 0;
    }
    a %= ADLER_BASE;
    b %= ADLER_BASE;
  }
  return ((b << 16) | a) >>> 0;
}

/** The Adler-32 of two byte runs one after the other, from each run's own and the second's length. */
export function adler32Combine(first: number, second: number, secondLength: number): number {
  const remainder = secondLength % ADLER_BASE;
  let a = first & 0xffff;
  let b = (remainder * a) % ADLER_BASE;
  a += (second & 0xffff) + ADLER_BASE - 1;
  b += (first >>> 16) + (second >>> 16) + ADLER_BASE - remainder;
  if (a >= ADLER_BASE) a -= ADLER_BASE;
  if (a >= ADLER_BASE) a -= ADLER_BASE;
  if (b >= 2 * ADLER_BASE) b -= 2 * ADLER_BASE;
  if (b >= ADLER_BASE) b -= ADLER_BASE;
  return ((b << 16) | a) >>> 0;
}
