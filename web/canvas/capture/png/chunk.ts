// The frame of a PNG chunk: its data's length and its type before the data, the CRC of type
// and data after it.

import { crc32 } from "./checksums";

/** Frames the chunk whose `dataLength` bytes stand at `bytes[8…]`; `bytes` holds 12 more. */
export function frameChunk(bytes: Uint8Array, type: string, dataLength: number): void {
  const view = new DataView(bytes.buffer, bytes.byteOffset);
  view.setUint32(0, dataLength);
  for (let i = 0; i < 4; i++) bytes[4 + i] = type.charCodeAt(i);
  view.setUint32(8 + dataLength, crc32(bytes.subarray(4, 8 + dataLength)));
}
