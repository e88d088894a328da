// Deflate compression (RFC 1951) of one strip of a picture, fast rather than small: each
// position is looked up once in a hash of the last place its four bytes were seen, runs of
// one byte value are taken whole, and every block is written in whichever of the stored,
// fixed and dynamic forms is shortest. A strip's output ends on a byte boundary, so the
// strips compressed one by one join into one valid stream: every strip but the last ends
// with an empty stored block, the last with the final block. It never refers to data before
// its own strip.

import { BitWriter } from "./bitWriter";
import { canonicalCodes, codeLengths } from "./huffman";

const WINDOW = 32768;
const MAX_MATCH = 258;
const HASH_BITS = 15;
const BLOCK_TOKENS = 1 << 16;
const LITERALS = 286;
const DISTANCES = 30;
const END_OF_BLOCK = 256;

const LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258];
const LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
const DISTANCE_BASE = [
  1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193,
  12289, 16385, 24577,
];
const DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
// The order in which a dynamic block lists the code lengths of its code-length code.
const LENGTH_CODE_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
// The extra bits after each symbol of that list: repeats (16) and runs of zeros (17, 18).
const RUN_EXTRA_BITS = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7];

/** The literal/length symbol of each match length. */
const LENGTH_SYMBOL = new Uint16Array(MAX_MATCH + 1);
/** The distance symbol of each distance. */
const DISTANCE_SYMBOL = new Uint8Array(WINDOW + 1);
for (let code = 0; code < LENGTH_BASE.length; code++) {
  const end = code + 1 < LENGTH_BASE.length ? LENGTH_BASE[code + 1] : MAX_MATCH + 1;
  for (let length = LENGTH_BASE[code]; length < end; length++) LENGTH_SYMBOL[length] = 257 + code;
}
LENGTH_SYMBOL[MAX_MATCH] = 285;
for (let code = 0; code < DISTANCE_BASE.length; code++) {
  const end = code + 1 < DISTANCE_BASE.length ? DISTANCE_BASE[code + 1] : WINDOW + 1;
  for (let distance = DISTANCE_BASE[code]; distance < end; distance++) DISTANCE_SYMBOL[distance] = code;
}

const FIXED_LITERAL_LENGTHS = new Uint8Array(288).map((_, s) => (s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8));
const FIXED_DISTANCE_LENGTHS = new Uint8Array(DISTANCES).fill(5);
const FIXED_LITERAL_CODES = new Uint16Array(288);
const FIXED_DISTANCE_CODES = new Uint16Array(DISTANCES);
canonicalCodes(FIXED_LITERAL_LENGTHS, 288, FIXED_LITERAL_CODES);
canonicalCodes(FIXED_DISTANCE_LENGTHS, DISTANCES, FIXED_DISTANCE_CODES);

/** Buffers one compressor reuses from strip to strip. */
export class DeflateScratch {
  readonly head = new Int32Array(1 << HASH_BITS);
  readonly tokens = new Uint32Array(BLOCK_TOKENS);
  readonly literalCounts = new Uint32Array(LITERALS);
  readonly distanceCounts = new Uint32Array(DISTANCES);
  readonly literalLengths = new Uint8Array(LITERALS);
  readonly distanceLengths = new Uint8Array(DISTANCES);
  readonly literalCodes = new Uint16Array(LITERALS);
  readonly distanceCodes = new Uint16Array(DISTANCES);
}

/** Compresses `data[0, length)` into `out`; `last` ends the stream, else it ends with a sync flush. */
export function deflate(data: Uint8Array, length: number, last: boolean, scratch: DeflateScratch, out: BitWriter): void {
  const { head, tokens, literalCounts, distanceCounts } = scratch;
  head.fill(-1);
  literalCounts.fill(0);
  distanceCounts.fill(0);
  let count = 0;
  let blockStart = 0;
  let p = 0;
  while (p < length) {
    const byte = data[p];
    let matchLength = 0;
    let distance = 0;
    if (p > 0 && p + 2 < length && byte === data[p - 1] && byte === data[p + 1] && byte === data[p + 2]) {
      // A run of one value: a match one byte back, as long as the run lasts.
      let end = p + 3;
      const limit = Math.min(length, p + MAX_MATCH);
      while (end < limit && data[end] === byte) end++;
      matchLength = end - p;
      distance = 1;
    } else if (p + 3 < length) {
      const key = data[p] | (data[p + 1] << 8) | (data[p + 2] << 16) | (data[p + 3] << 24);
      const slot = Math.imul(key, 0x9e3779b1) >>> (32 - HASH_BITS);
      const candidate = head[slot];
      head[slot] = p;
      if (
        candidate >= 0 &&
        p - candidate <= WINDOW &&
        data[candidate] === byte &&
        data[candidate + 1] === data[p + 1] &&
        data[candidate + 2] === data[p + 2] &&
        data[candidate + 3] === data[p + 3]
      ) {
        let matched = 4;
        const limit = Math.min(MAX_MATCH, length - p);
        while (matched < limit && data[candidate + matched] === data[p + matched]) matched++;
        matchLength = matched;
        distance = p - candidate;
      }
    }
    if (matchLength > 0) {
      tokens[count++] = (matchLength << 16) | distance;
      literalCounts[LENGTH_SYMBOL[matchLength]]++;
      distanceCounts[DISTANCE_SYMBOL[distance]]++;
      p += matchLength;
    } else {
      tokens[count++] = byte;
      literalCounts[byte]++;
      p++;
    }
    if (count === BLOCK_TOKENS) {
      writeBlock(data, blockStart, p, count, false, scratch, out);
      literalCounts.fill(0);
      distanceCounts.fill(0);
      count = 0;
      blockStart = p;
    }
  }
  if (count > 0) writeBlock(data, blockStart, p, count, last, scratch, out);
  else if (last) writeEmptyFinalBlock(out);
  // Sync flush: an empty stored block brings the stream to a byte boundary.
  if (!last) writeStored(data, length, length, false, out);
  out.align();
}

function writeEmptyFinalBlock(out: BitWriter): void {
  out.reserve(4);
  out.write(1 | (1 << 1), 3);
  out.write(FIXED_LITERAL_CODES[END_OF_BLOCK], FIXED_LITERAL_LENGTHS[END_OF_BLOCK]);
}

/** The bits the extra fields of the block's matches take, whatever its codes. */
function extraBits(literalCounts: Uint32Array, distanceCounts: Uint32Array): number {
  let bits = 0;
  for (let code = 0; code < LENGTH_EXTRA.length; code++) bits += literalCounts[257 + code] * LENGTH_EXTRA[code];
  for (let code = 0; code < DISTANCES; code++) bits += distanceCounts[code] * DISTANCE_EXTRA[code];
  return bits;
}

function codedBits(counts: Uint32Array, lengths: Uint8Array, symbols: number): number {
  let bits = 0;
  for (let s = 0; s < symbols; s++) bits += counts[s] * lengths[s];
  return bits;
}

interface LengthRuns {
  symbols: number[];
  extras: number[];
  counts: Uint32Array;
}

/** The code lengths of both tables as one run-length coded list (symbols 0 to 18). */
function lengthRuns(lengths: Uint8Array, total: number): LengthRuns {
  const symbols: number[] = [];
  const extras: number[] = [];
  const counts = new Uint32Array(19);
  const emit = (symbol: number, extra = 0) => {
    symbols.push(symbol);
    extras.push(extra);
    counts[symbol]++;
  };
  let i = 0;
  while (i < total) {
    const value = lengths[i];
    let run = 1;
    while (i + run < total && lengths[i + run] === value) run++;
    i += run;
    if (value === 0) {
      while (run >= 11) {
        const take = Math.min(run, 138);
        emit(18, take - 11);
        run -= take;
      }
      if (run >= 3) {
        emit(17, run - 3);
        run = 0;
      }
    } else {
      emit(value);
      run--;
      while (run >= 3) {
        const take = Math.min(run, 6);
        emit(16, take - 3);
        run -= take;
      }
    }
    for (; run > 0; run--) emit(value);
  }
  return { symbols, extras, counts };
}

function writeBlock(
  data: Uint8Array,
  start: number,
  end: number,
  count: number,
  final: boolean,
  scratch: DeflateScratch,
  out: BitWriter,
): void {
  const { literalCounts, distanceCounts, literalLengths, distanceLengths, literalCodes, distanceCodes } = scratch;
  literalCounts[END_OF_BLOCK]++;
  codeLengths(literalCounts, LITERALS, 15, literalLengths);
  codeLengths(distanceCounts, DISTANCES, 15, distanceLengths);

  let literalTotal = LITERALS;
  while (literalTotal > 257 && literalLengths[literalTotal - 1] === 0) literalTotal--;
  let distanceTotal = DISTANCES;
  while (distanceTotal > 1 && distanceLengths[distanceTotal - 1] === 0) distanceTotal--;
  const allLengths = new Uint8Array(literalTotal + distanceTotal);
  allLengths.set(literalLengths.subarray(0, literalTotal));
  allLengths.set(distanceLengths.subarray(0, distanceTotal), literalTotal);
  const runs = lengthRuns(allLengths, allLengths.length);
  const runLengths = new Uint8Array(19);
  codeLengths(runs.counts, 19, 7, runLengths);
  let runTotal = 19;
  while (runTotal > 4 && runLengths[LENGTH_CODE_ORDER[runTotal - 1]] === 0) runTotal--;

  const extra = extraBits(literalCounts, distanceCounts);
  let runBits = 0;
  for (let k = 0; k < runs.symbols.length; k++) {
    const symbol = runs.symbols[k];
    runBits += runLengths[symbol] + RUN_EXTRA_BITS[symbol];
  }
  const dynamicBits =
    3 + 14 + 3 * runTotal + runBits + codedBits(literalCounts, literalLengths, LITERALS) +
    codedBits(distanceCounts, distanceLengths, DISTANCES) + extra;
  const fixedBits =
    3 + codedBits(literalCounts, FIXED_LITERAL_LENGTHS, LITERALS) + codedBits(distanceCounts, FIXED_DISTANCE_LENGTHS, DISTANCES) + extra;
  const raw = end - start;
  const storedBlocks = Math.max(1, Math.ceil(raw / 65535));
  const storedBits = storedBlocks * 40 + 8 * raw;

  if (storedBits <= fixedBits && storedBits <= dynamicBits) {
    writeStored(data, start, end, final, out);
    return;
  }
  out.reserve(Math.ceil(Math.min(fixedBits, dynamicBits) / 8) + 16);
  if (fixedBits <= dynamicBits) {
    out.write((final ? 1 : 0) | (1 << 1), 3);
    writeTokens(scratch.tokens, count, FIXED_LITERAL_CODES, FIXED_LITERAL_LENGTHS, FIXED_DISTANCE_CODES, FIXED_DISTANCE_LENGTHS, out);
    return;
  }
  canonicalCodes(literalLengths, LITERALS, literalCodes);
  canonicalCodes(distanceLengths, DISTANCES, distanceCodes);
  const runCodes = new Uint16Array(19);
  canonicalCodes(runLengths, 19, runCodes);
  out.write((final ? 1 : 0) | (2 << 1), 3);
  out.write(literalTotal - 257, 5);
  out.write(distanceTotal - 1, 5);
  out.write(runTotal - 4, 4);
  for (let k = 0; k < runTotal; k++) out.write(runLengths[LENGTH_CODE_ORDER[k]], 3);
  for (let k = 0; k < runs.symbols.length; k++) {
    const symbol = runs.symbols[k];
    out.write(runCodes[symbol], runLengths[symbol]);
    if (RUN_EXTRA_BITS[symbol] > 0) out.write(runs.extras[k], RUN_EXTRA_BITS[symbol]);
  }
  writeTokens(scratch.tokens, count, literalCodes, literalLengths, distanceCodes, distanceLengths, out);
}

function writeTokens(
  tokens: Uint32Array,
  count: number,
  literalCodes: Uint16Array,
  literalLengths: Uint8Array,
  distanceCodes: Uint16Array,
  distanceLengths: Uint8Array,
  out: BitWriter,
): void {
  for (let k = 0; k < count; k++) {
    const token = tokens[k];
    if (token < 256) {
      out.write(literalCodes[token], literalLengths[token]);
      continue;
    }
    const length = token >>> 16;
    const distance = token & 0xffff;
    const lengthSymbol = LENGTH_SYMBOL[length];
    out.write(literalCodes[lengthSymbol], literalLengths[lengthSymbol]);
    const lengthCode = lengthSymbol - 257;
    if (LENGTH_EXTRA[lengthCode] > 0) out.write(length - LENGTH_BASE[lengthCode], LENGTH_EXTRA[lengthCode]);
    const distanceCode = DISTANCE_SYMBOL[distance];
    out.write(distanceCodes[distanceCode], distanceLengths[distanceCode]);
    if (DISTANCE_EXTRA[distanceCode] > 0) out.write(distance - DISTANCE_BASE[distanceCode], DISTANCE_EXTRA[distanceCode]);
  }
  out.write(literalCodes[END_OF_BLOCK], literalLengths[END_OF_BLOCK]);
}

function writeStored(data: Uint8Array, start: number, end: number, final: boolean, out: BitWriter): void {
  out.reserve(end - start + 5 * Math.max(1, Math.ceil((end - start) / 65535)) + 8);
  let at = start;
  do {
    const size = Math.min(65535, end - at);
    const lastPiece = at + size === end;
    out.write(final && lastPiece ? 1 : 0, 3);
    out.align();
    out.write(size, 16);
    out.write(~size & 0xffff, 16);
    out.writeBytes(data, at, at + size);
    at += size;
  } while (at < end);
}
