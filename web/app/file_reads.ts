// Whole-file reads from the native side. Through the page's extension, a file of up to a
// few hundred megabytes comes whole in shared memory; otherwise one chunk per answer, so
// that a large file never travels as one giant answer. Decodes each chunk straight into
// the bytes (or text) being assembled, so the page holds little besides the file; never
// takes more than the size the first answer named, and frees the native file on a failure.

import { invokePlugin, invokePluginText, takeSharedBytes, takeSharedText } from "./bridge";
import { decodeBase64Into } from "../ui";

interface FirstChunk {
  size: number;
  rid: number | null;
  data: string;
}

/** The whole file, handed over in shared memory; a text read says whether it is UTF-8 without a NUL. */
interface SharedFile {
  size: number;
  shared: string;
  text?: boolean;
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

function startRead(operation: ReadOperation, path: string): Promise<FirstChunk | SharedFile> {
  const args: Record<string, unknown> = { path, chunked: true };
  if (window.__corvantaShared) args.sealed = true;
  return invokePlugin<FirstChunk | SharedFile>("fs", operation, args);
}

async function takeFile(path: string, file: SharedFile): Promise<ArrayBuffer> {
  const bytes = await takeSharedBytes(file.shared);
  if (bytes.byteLength !== file.size) throw `Failed to read ${path}: ${bytes.byteLength} of ${file.size} bytes came`;
  return bytes;
}

async function readChunks(path: string, operation: ReadOperation, first: FirstChunk, sink: Sink): Promise<void> {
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
  const first = await startRead("read_file", path);
  if ("shared" in first) return new Uint8Array(await takeFile(path, first));
  let buffer = new Uint8Array(0);
  await readChunks(path, "read_file", first, {
    begin: (size) => (buffer = new Uint8Array(size)),
    room: (received) => buffer.subarray(received),
    taken: () => undefined,
  });
  return buffer;
}

/** The file as UTF-8 text; invalid bytes become U+FFFD, a leading byte-order mark stays. */
export async function readTextFile(path: string): Promise<string> {
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  const first = await startRead("read_text_file", path);
  if ("shared" in first) {
    // Sound UTF-8 becomes the page's string as it stands, without a copy of the bytes.
    if (first.text) return takeSharedText(first.shared);
    return decoder.decode(await takeFile(path, first));
  }
  const parts: string[] = [];
  // Every chunk lands in the same buffer and is turned into text at once.
  let scratch = new Uint8Array(0);
  await readChunks(path, "read_text_file", first, {
    begin: (size) => (scratch = new Uint8Array(Math.min(size, READ_CHUNK_BYTES))),
    room: () => scratch,
    taken: (bytes) => parts.push(decoder.decode(bytes, { stream: true })),
  });
  parts.push(decoder.decode());
  return parts.join("");
}
