import { afterEach, describe, expect, it } from "vitest";
import {
  MAX_WRITE_FILE_BYTES,
  WRITE_CHUNK_BYTES,
  setBridgeTransport,
  writeFileBytes,
  type BridgeTransport,
} from "./bridge";

interface SentChunk {
  offset: number;
  bytes: Uint8Array;
  answer: (error?: string) => void;
}

// Holds every chunk until the test answers it, to see what is sent before an answer.
function heldTransport(): { transport: BridgeTransport; sent: SentChunk[] } {
  const sent: SentChunk[] = [];
  const transport: BridgeTransport = {
    request: () => Promise.reject("not used"),
    writeChunk: (_path, offset, bytes) =>
      new Promise<void>((resolve, reject) => {
        sent.push({ offset, bytes: bytes.slice(), answer: (error) => (error ? reject(error) : resolve()) });
      }),
  };
  return { transport, sent };
}

const settle = () => new Promise((done) => setTimeout(done, 0));

afterEach(() => setBridgeTransport(null));

// Two cases fill 16 and 24 MiB of bytes; on a busy machine that outlasts the default timeout.
const LARGE_WRITE_TIMEOUT_MS = 30_000;

describe("writeFileBytes", () => {
  it("sends the bytes in order, one chunk after the answer to the last", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    const bytes = new Uint8Array(2 * WRITE_CHUNK_BYTES + 3).map((_, i) => (i * 7) & 0xff);
    let done = false;
    const write = writeFileBytes("/tmp/out.bin", bytes).then(() => (done = true));
    for (let chunk = 0; chunk < 3; chunk++) {
      await settle();
      expect(sent).toHaveLength(chunk + 1);
      expect(done).toBe(false);
      sent[chunk].answer();
    }
    await write;
    expect(sent.map((c) => [c.offset, c.bytes.length])).toEqual([
      [0, WRITE_CHUNK_BYTES],
      [WRITE_CHUNK_BYTES, WRITE_CHUNK_BYTES],
      [2 * WRITE_CHUNK_BYTES, 3],
    ]);
    const joined = new Uint8Array(bytes.length);
    for (const chunk of sent) joined.set(chunk.bytes, chunk.offset);
    expect(joined.every((b, i) => b === bytes[i])).toBe(true);  // toEqual on 16 MiB is far too slow
  }, LARGE_WRITE_TIMEOUT_MS);

  it("rejects with the failed chunk's error and sends nothing after it", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    const write = writeFileBytes("/tmp/out.bin", new Uint8Array(3 * WRITE_CHUNK_BYTES));
    await settle();
    sent[0].answer();
    await settle();
    sent[1].answer("Failed to write /tmp/out.bin: No space left on device");
    await expect(write).rejects.toBe("Failed to write /tmp/out.bin: No space left on device");
    await settle();
    expect(sent).toHaveLength(2);
  }, LARGE_WRITE_TIMEOUT_MS);

  it("creates an empty file with one empty chunk", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    const write = writeFileBytes("/tmp/empty.bin", new Uint8Array(0));
    await settle();
    expect(sent.map((c) => [c.offset, c.bytes.length])).toEqual([[0, 0]]);
    sent[0].answer();
    await write;
  });

  it("refuses more than the limit before sending anything", async () => {
    const { transport, sent } = heldTransport();
    setBridgeTransport(transport);
    // Only the length is read before the refusal: no need to hold 2 GiB in the test.
    const tooLarge = { length: MAX_WRITE_FILE_BYTES + 1 } as Uint8Array;
    await expect(writeFileBytes("/tmp/big.bin", tooLarge)).rejects.toBe(
      "Failed to write /tmp/big.bin: the file would be larger than the limit of 2147483648 bytes",
    );
    expect(sent).toHaveLength(0);
  });
});
