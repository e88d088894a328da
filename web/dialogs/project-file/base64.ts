// Standard base64 (with padding) as the project file carries file contents. Strict: any
// other character, a wrong length or misplaced padding is refused, never skipped over.
// Checked text is decoded by the page's one decoder.

import { decodeBase64 } from "../../ui";

const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const VALUES = new Int16Array(128).fill(-1);
for (let index = 0; index < ALPHABET.length; index++) VALUES[ALPHABET.charCodeAt(index)] = index;

const valueAt = (text: string, index: number) => {
  const code = text.charCodeAt(index);
  return code < 128 ? VALUES[code] : -1;
};

/** The number of padding characters, or -1 when the text is not standard base64. */
function paddingOf(text: string): number {
  if (text.length % 4 !== 0) return -1;
  let padding = 0;
  if (text.endsWith("==")) padding = 2;
  else if (text.endsWith("=")) padding = 1;
  const end = text.length - padding;
  for (let index = 0; index < end; index++) if (valueAt(text, index) < 0) return -1;
  return padding;
}

export function isBase64(text: string): boolean {
  return paddingOf(text) >= 0;
}

export function base64ToBytes(text: string): Uint8Array {
  if (paddingOf(text) < 0) throw new Error("Invalid base64 content");
  return decodeBase64(text);
}
