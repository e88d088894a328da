// Huffman codes for the compressed picture: code lengths limited to a maximum, and the
// canonical codes they give, bit-reversed as deflate writes them (least significant bit
// first). Every code it makes is complete: a table always has at least two codes.

/**
 * Code lengths for `frequencies[0, count)`, none longer than `limit`, into `lengths`.
 * Symbols that never occur get length 0; when fewer than two occur, the missing ones are
 * given codes anyway, so that every decoder accepts the table.
 */
export function codeLengths(frequencies: Uint32Array, count: number, limit: number, lengths: Uint8Array): void {
  lengths.fill(0, 0, count);
  const used: number[] = [];
  for (let s = 0; s < count; s++) if (frequencies[s] > 0) used.push(s);
  for (let s = 0; used.length < 2 && s < count; s++) if (frequencies[s] === 0) used.push(s);
  const n = used.length;
  // Least frequent first; ties by symbol, so that the lengths never depend on sort order.
  used.sort((x, y) => frequencies[x] - frequencies[y] || x - y);

  // Two queues: the sorted leaves, and the inner nodes in the order they are made.
  const weight = new Float64Array(2 * n - 1);
  const parent = new Int32Array(2 * n - 1);
  for (let i = 0; i < n; i++) weight[i] = frequencies[used[i]];
  let leaf = 0;
  let inner = n;
  let made = n;
  const takeLightest = () => (leaf < n && (inner >= made || weight[leaf] <= weight[inner]) ? leaf++ : inner++);
  for (let k = 0; k < n - 1; k++) {
    const a = takeLightest();
    const b = takeLightest();
    weight[made] = weight[a] + weight[b];
    parent[a] = made;
    parent[b] = made;
    made++;
  }
  const depth = new Uint16Array(2 * n - 1);
  for (let i = 2 * n - 3; i >= 0; i--) depth[i] = depth[parent[i]] + 1;

  // Leaves deeper than the limit move up to it, which overfills the code; then one leaf at
  // a time moves down from the longest shorter length, with an overflowed leaf as its
  // sibling, until the code is exactly full again (Kraft's sum, counted in units of the
  // longest code).
  const perLength = new Int32Array(limit + 1);
  for (let i = 0; i < n; i++) perLength[Math.min(depth[i], limit)]++;
  let fill = 0;
  for (let bits = 1; bits <= limit; bits++) fill += perLength[bits] * 2 ** (limit - bits);
  const full = 2 ** limit;
  while (fill > full) {
    let bits = limit - 1;
    while (perLength[bits] === 0) bits--;
    perLength[bits]--;
    perLength[bits + 1] += 2;
    perLength[limit]--;
    fill--;
  }
  // The least frequent symbols take the longest codes.
  let next = 0;
  for (let bits = limit; bits >= 1; bits--) {
    for (let k = perLength[bits]; k > 0; k--) lengths[used[next++]] = bits;
  }
}

/** The canonical codes of `lengths[0, count)`, each bit-reversed for writing. */
export function canonicalCodes(lengths: Uint8Array, count: number, codes: Uint16Array): void {
  const perLength = new Uint16Array(16);
  for (let s = 0; s < count; s++) perLength[lengths[s]]++;
  perLength[0] = 0;
  const nextCode = new Uint16Array(16);
  let code = 0;
  for (let bits = 1; bits < 16; bits++) {
    code = (code + perLength[bits - 1]) << 1;
    nextCode[bits] = code;
  }
  for (let s = 0; s < count; s++) {
    const bits = lengths[s];
    if (bits === 0) {
      codes[s] = 0;
      continue;
    }
    let value = nextCode[bits]++;
    let reversed = 0;
    for (let k = 0; k < bits; k++) {
      reversed = (reversed << 1) | (value & 1);
      value >>>= 1;
    }
    codes[s] = reversed;
  }
}
