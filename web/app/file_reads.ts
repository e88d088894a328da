// Whole-file reads from the native side, one chunk per answer, so that a large file never
// travels as one giant answer. Decodes each chunk straight into the bytes (or text) being
// assembled, so the page holds little besides the file; never takes more than the size
// the first answer named, and frees the native file on a failure.

import { invokePlugin, invokePluginText } from "./bridge";
import { decodeBase64Into } from "../ui";

interface FirstChunk {
  size: number;
  rid: number | null;
  data: string;
}

type ReadOperation = "read_file" | "read_text_file";

/** The most bytes one answer carries, as the native side sends them. */
export const READ_CHUNK_BYTES = 8 * 1024 * 1024;

// A chunk answer is a JSON text of base64, which never needs unescaping: the quotes are
// cut off instead of parsing a copy.
function chunkText(path: string, reply: string): string | null {
  if (reply === "null") return null;
  if (reply.length < 2 || reply[0] !== '"' || reply[reply.length - 1] !== '"') {
    throw `Failed to read ${path}: a chunk was not base64 text`;
  }
  return reply.slice(1, -1);
}

// Where the chunks go: room for the next one, then what was written there.
interface Sink {
  begin(size: number): void;
  room(received: number): Uint8Array;
  taken(bytes: Uint8Array): void;
}

async function readChunks(operation: ReadOperation, path: string, sink: Sink): Promise<void> {
  const first = await invokePlugin<FirstChunk>("fs", operation, { path, chunked: true });
  sink.begin(first.size);
  let received = 0;
  const accept = (data: string) => {
    const room = sink.room(received);
    const count = decodeBase64Into(room, data);
    if (count === null || received + count > first.size) throw `Failed to read ${path}: more bytes came than the file held`;
    sink.taken(room.subarray(0, count));
    received += count;
  };
  accept(first.data);
  if (first.rid === null) return;
  try {
    // The chunk that completes the size ends the read natively.
    while (received < first.size) {
      const next = chunkText(path, await invokePluginText("fs", operation, { rid: first.rid }));
      if (next === null) break;
      accept(next);
    }
    if (received !== first.size) throw `Failed to read ${path}: the file changed while it was read`;
  } catch (reason) {
    // The native side ends a read that failed there; this frees one that failed here.
    await invokePlugin("resources", "close", { rid: first.rid }).catch(() => undefined);
    throw reason;
  }
}

/** The file's bytes, in one buffer of the file's size. */
export async function readFileBytes(path: string): Promise<Uint8Array> {
  let buffer = new Uint8Array(0);
  await readChunks("read_file", path, {
    begin: (size) => (buffer = new Uint8Array(size)),
    room: (received) => buffer.subarray(received),
    taken: () => undefined,
  });
  return buffer;
}

/** The file as UTF-8 text; invalid bytes become U+FFFD, a leading byte-order mark stays. */
export async function readTextFile(path: string): Promise<string> {
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  const parts: string[] = [];
  // Every chunk lands in the same buffer and is turned into text at once.
  let scratch = new Uint8Array(0);
  await readChunks("read_text_file", path, {
    begin: (size) => (scratch = new Uint8Array(Math.min(size, READ_CHUNK_BYTES))),
    room: () => scratch,
    taken: (bytes) => parts.push(decoder.decode(bytes, { stream: true })),
  });
  parts.push(decoder.decode());
  return parts.join("");
}
