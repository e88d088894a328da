// Standard base64 (with padding) as the project file carries file contents. Strict: any
// other character, a wrong length or misplaced padding is refused, never skipped over.
// Checked text is decoded by the page's one decoder.

import { decodeBase64, decodeBase64Into } from "../../ui";

// Where the engine has no decoder of its own: whole groups of four, then at most one group
// with its padding; the regular expression engine checks tens of megabytes far faster than
// a loop over the characters.
const STANDARD_BASE64 = /^[A-Za-z0-9+/]*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

interface NativeBase64Target {
  setFromBase64?(text: string): { read: number; written: number };
}

// The engine's decoder checks ten times faster than the expression, and decoding into one
// small buffer over and over touches no fresh memory. It refuses every other character and
// misplaced padding itself; what it lets through, the checks before it refuse: ASCII white
// space (which it skips), a length that is not whole groups (which it pads), and padding
// before the end (each slice is decoded alone).
const CHECK_SLICE = 1 << 20;
const ASCII_SPACES = [" ", "\t", "\n", "\f", "\r"];
let checkBuffer: (Uint8Array & NativeBase64Target) | null = null;

/** Whether the engine's decoder takes the text as standard base64; null without one. */
function nativeCheck(text: string): boolean | null {
  if (typeof (Uint8Array.prototype as NativeBase64Target).setFromBase64 !== "function") return null;
  checkBuffer ??= new Uint8Array((CHECK_SLICE / 4) * 3 + 3);
  const buffer = checkBuffer;
  const padding = text.indexOf("=");
  if (padding !== -1 && padding < text.length - 2) return false;
  if (ASCII_SPACES.some((space) => text.includes(space))) return false;
  for (let start = 0; start < text.length; start += CHECK_SLICE) {
    const slice = text.slice(start, start + CHECK_SLICE);
    try {
      if (buffer.setFromBase64!(slice).read !== slice.length) return false;
    } catch {
      return false;
    }
  }
  return true;
}

/** The number of padding characters, or -1 when the text is not standard base64. */
function paddingOf(text: string): number {
  if (text.length % 4 !== 0 || !(nativeCheck(text) ?? STANDARD_BASE64.test(text))) return -1;
  return text.endsWith("==") ? 2 : text.endsWith("=") ? 1 : 0;
}

export function isBase64(text: string): boolean {
  return paddingOf(text) >= 0;
}

export function base64ToBytes(text: string): Uint8Array {
  return base64ToBytesIn(text, undefined);
}

/**
 * The same bytes, decoded into the start of `room` when they fit there, else into a new
 * buffer of their own: a caller that decodes many texts can use a few buffers over and over.
 */
export function base64ToBytesIn(text: string, room: Uint8Array | undefined): Uint8Array {
  const padding = paddingOf(text);
  if (padding < 0) throw new Error("Invalid base64 content");
  const size = (text.length / 4) * 3 - padding;
  if (!room || room.length < size) return decodeBase64(text);
  const bytes = room.subarray(0, size);
  decodeBase64Into(bytes, text);
  return bytes;
}
