// Standard base64 (with padding) as the project file carries file contents. Strict: any
// other character, a wrong length or misplaced padding is refused, never skipped over.
// Checked text is decoded by the page's one decoder.

import { decodeBase64 } from "../../ui";

// Whole groups of four, then at most one group with its padding; the regular expression
// engine checks tens of megabytes far faster than a loop over the characters.
const STANDARD_BASE64 = /^[A-Za-z0-9+/]*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

/** The number of padding characters, or -1 when the text is not standard base64. */
function paddingOf(text: string): number {
  if (text.length % 4 !== 0 || !STANDARD_BASE64.test(text)) return -1;
  return text.endsWith("==") ? 2 : text.endsWith("=") ? 1 : 0;
}

export function isBase64(text: string): boolean {
  return paddingOf(text) >= 0;
}

export function base64ToBytes(text: string): Uint8Array {
  if (paddingOf(text) < 0) throw new Error("Invalid base64 content");
  return decodeBase64(text);
}
