// A node's tags as the inspector edits them: the stored text is the tags joined by "," with
// no space. Plain functions; they never change the list they are given.

import { dedupeCaseInsensitive } from "../../app/text";

/** One tag: letters and numbers of any script, "-", "_", "&", "'" and ".". */
export const TAG_PATTERN = /^[\p{L}\p{N}\-_&'.]+$/u;

/** The stored tag text as a list: split at ",", trimmed, empty pieces dropped. */
export function parseTags(text: string | null | undefined): string[] {
  if (!text) return [];
  return text
    .split(",")
    .map((piece) => piece.trim())
    .filter((piece) => piece.length > 0);
}

/** The list as it is stored. */
export function joinTags(tags: readonly string[]): string {
  return tags.join(",");
}

/**
 * The list after typed text is entered: the text is split at every run of commas and white
 * space, pieces outside the pattern are dropped without a word, and repeats (in any case)
 * of a tag already listed add nothing.
 */
export function addTypedTags(tags: readonly string[], typed: string): string[] {
  const pieces = typed
    .trim()
    .split(/[\s,]+/u)
    .map((piece) => piece.trim())
    .filter((piece) => piece.length > 0 && TAG_PATTERN.test(piece));
  return dedupeCaseInsensitive([...tags, ...pieces]);
}

/** The list without any tag equal to this one. */
export function removeTag(tags: readonly string[], tag: string): string[] {
  return tags.filter((candidate) => candidate !== tag);
}
