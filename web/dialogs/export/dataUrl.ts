// Turns a base64 data URL back into the bytes it holds. It reads only what follows the
// first comma and never looks at the media type.

import { decodeBase64 } from "../../ui";

export function dataUrlToBytes(dataUrl: string): Uint8Array {
  return decodeBase64(dataUrl.slice(dataUrl.indexOf(",") + 1));
}
