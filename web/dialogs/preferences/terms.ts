// The privilege terms as the terms editor changes them: typed text to new chips and a chip
// removed. Plain list functions: they never change the list they are given, and a piece
// that is not a term is dropped without a word.

import { dedupeCaseInsensitive } from "../../app/text";

/** Letters, digits, "-", "_", "&", "'", "." and white space, at least one of them. */
export const sensitiveTermPattern = /^[\p{L}\p{N}\-_&'.\s]+$/u;

/** The chips followed by the comma-separated terms of the typed text, each term once. */
export function addTypedTerms(chips: readonly string[], typed: string): string[] {
  const pieces = typed
    .split(",")
    .map((piece) => piece.trim())
    .filter((piece) => piece !== "" && sensitiveTermPattern.test(piece));
  return dedupeCaseInsensitive([...chips, ...pieces]);
}

export function removeTerm(chips: readonly string[], term: string): string[] {
  return chips.filter((chip) => chip !== term);
}

export function sameTerms(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((term, index) => term === b[index]);
}
