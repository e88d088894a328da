// Standard base64 (with padding) as the project file carries file contents. Strict: any
// other character, a wrong length or misplaced padding is refused, never skipped over.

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
  const padding = paddingOf(text);
  if (padding < 0) throw new Error("Invalid base64 content");
  const bytes = new Uint8Array((text.length / 4) * 3 - padding);
  let out = 0;
  for (let index = 0; index < text.length; index += 4) {
    const a = valueAt(text, index);
    const b = valueAt(text, index + 1);
    const c = valueAt(text, index + 2);
    const d = valueAt(text, index + 3);
    bytes[out++] = (a << 2) | (b >> 4);
    if (c >= 0) bytes[out++] = ((b & 15) << 4) | (c >> 2);
    if (d >= 0) bytes[out++] = ((c & 3) << 6) | d;
  }
  return bytes;
}
