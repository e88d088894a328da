// Standard base64 for bytes the page passes around as text (pictures as data URLs, file
// contents for the native side): the script engine's own encoder and decoder where it has
// them, else the browser's btoa and atob a piece at a time. It never checks what it
// decodes: callers that take outside text check it first.

interface NativeBase64 {
  toBase64?(): string;
}
interface NativeBase64Decoder {
  fromBase64?(text: string): Uint8Array;
}
interface NativeBase64Target {
  setFromBase64?(text: string): { read: number; written: number };
}

const PIECE = 0x8000;

export function encodeBase64(bytes: Uint8Array): string {
  const native = bytes as Uint8Array & NativeBase64;
  if (typeof native.toBase64 === "function") return native.toBase64();
  let text = "";
  for (let i = 0; i < bytes.length; i += PIECE) text += String.fromCharCode(...bytes.subarray(i, i + PIECE));
  return btoa(text);
}

export function decodeBase64(text: string): Uint8Array {
  const native = Uint8Array as unknown as NativeBase64Decoder;
  if (typeof native.fromBase64 === "function") return native.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Decodes into `target` from its start and answers the bytes written; null when the text holds more than fits. */
export function decodeBase64Into(target: Uint8Array, text: string): number | null {
  const native = target as Uint8Array & NativeBase64Target;
  if (typeof native.setFromBase64 === "function") {
    const { read, written } = native.setFromBase64(text);
    return read < text.length && text.slice(read).replace(/=+$/, "") !== "" ? null : written;
  }
  const bytes = decodeBase64(text);
  if (bytes.length > target.length) return null;
  target.set(bytes);
  return bytes.length;
}
