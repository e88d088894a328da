// Whole-file reads from the native side, one chunk per answer, so that a large file never
// travels as one giant answer. Assembles the bytes (or text) as they come; never asks for
// more than the size the first answer named, and frees the native file on a failure.

import { invokePlugin } from "./bridge";
import { decodeBase64 } from "../ui";

interface FirstChunk {
  size: number;
  rid: number | null;
  data: string;
}

type ReadOperation = "read_file" | "read_text_file";

async function readChunks(
  operation: ReadOperation,
  path: string,
  begin: (size: number) => void,
  take: (bytes: Uint8Array) => void,
): Promise<void> {
  const first = await invokePlugin<FirstChunk>("fs", operation, { path, chunked: true });
  begin(first.size);
  let received = 0;
  const accept = (data: string) => {
    const bytes = decodeBase64(data);
    if (received + bytes.length > first.size) throw `Failed to read ${path}: more bytes came than the file held`;
    take(bytes);
    received += bytes.length;
  };
  accept(first.data);
  if (first.rid === null) return;
  try {
    // The chunk that completes the size ends the read natively.
    while (received < first.size) {
      const next = await invokePlugin<string | null>("fs", operation, { rid: first.rid });
      if (next === null) break;
      accept(next);
    }
  } catch (reason) {
    // The native side ends a read that failed there; this frees one that failed here.
    await invokePlugin("resources", "close", { rid: first.rid }).catch(() => undefined);
    throw reason;
  }
  if (received !== first.size) throw `Failed to read ${path}: the file changed while it was read`;
}

/** The file's bytes, in one buffer of the file's size. */
export async function readFileBytes(path: string): Promise<Uint8Array> {
  let buffer = new Uint8Array(0);
  let filled = 0;
  await readChunks(
    "read_file",
    path,
    (size) => (buffer = new Uint8Array(size)),
    (bytes) => {
      buffer.set(bytes, filled);
      filled += bytes.length;
    },
  );
  return buffer;
}

/** The file as UTF-8 text; invalid bytes become U+FFFD, a leading byte-order mark stays. */
export async function readTextFile(path: string): Promise<string> {
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  const parts: string[] = [];
  await readChunks(
    "read_text_file",
    path,
    () => undefined,
    (bytes) => parts.push(decoder.decode(bytes, { stream: true })),
  );
  parts.push(decoder.decode());
  return parts.join("");
}
