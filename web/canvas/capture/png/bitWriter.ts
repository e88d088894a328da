// Writes bits least significant first, as deflate packs them, into a growing byte buffer.

export class BitWriter {
  bytes: Uint8Array;
  length = 0;
  private buffer = 0;
  private count = 0;

  constructor(capacity: number) {
    this.bytes = new Uint8Array(Math.max(64, capacity));
  }

  /** Makes room for `more` bytes beyond what is written. */
  reserve(more: number): void {
    const needed = this.length + more + 8;
    if (needed <= this.bytes.length) return;
    const grown = new Uint8Array(Math.max(needed, this.bytes.length * 2));
    grown.set(this.bytes.subarray(0, this.length));
    this.bytes = grown;
  }

  /** Writes the low `count` bits of `value`; at most 16 at a time. */
  write(value: number, count: number): void {
    this.buffer |= value << this.count;
    this.count += count;
    while (this.count >= 8) {
      this.bytes[this.length++] = this.buffer & 0xff;
      this.buffer >>>= 8;
      this.count -= 8;
    }
  }

  /** Pads with zero bits to the next byte. */
  align(): void {
    if (this.count > 0) this.bytes[this.length++] = this.buffer & 0xff;
    this.buffer = 0;
    this.count = 0;
  }

  /** Writes whole bytes; only on a byte boundary. */
  writeBytes(source: Uint8Array, start: number, end: number): void {
    this.bytes.set(source.subarray(start, end), this.length);
    this.length += end - start;
  }

  reset(): void {
    this.length = 0;
    this.buffer = 0;
    this.count = 0;
  }
}
