// Turns a base64 data URL back into the bytes it holds. It reads only what follows the
// first comma and never looks at the media type.

export function dataUrlToBytes(dataUrl: string): Uint8Array {
  const text = atob(dataUrl.slice(dataUrl.indexOf(",") + 1));
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}
