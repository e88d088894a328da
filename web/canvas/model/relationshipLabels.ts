// The labels offered for a relationship: the built-in ones, then the recently used ones.
// A failing storage never throws: the recent list is then empty or not kept.

export const DEFAULT_RELATIONSHIP_LABELS: readonly string[] = [
  "Response to",
  "Draft of",
  "Amendment to",
  "Evidence for",
  "Supersedes",
  "Related to",
];

export const RECENT_LABELS_KEY = "corvanta_recent_labels";
export const RECENT_LABELS_LIMIT = 10;
const PICKER_LIMIT = 10;

/** Built-in labels and then recent ones, non-empty, each once (first kept), at most 10. */
export function pickerLabels(recent: readonly string[], builtIn: readonly string[] = DEFAULT_RELATIONSHIP_LABELS): string[] {
  const seen = new Set<string>();
  const labels: string[] = [];
  for (const label of [...builtIn, ...recent]) {
    if (label === "" || seen.has(label)) continue;
    seen.add(label);
    labels.push(label);
  }
  return labels.slice(0, PICKER_LIMIT);
}

/** The recent list after using a label: it goes first, once; an empty (trimmed) text changes nothing. */
export function withRecentLabel(list: readonly string[], text: string, limit: number = RECENT_LABELS_LIMIT): string[] | null {
  const label = text.trim();
  if (label === "") return null;
  return [label, ...list.filter((item) => item !== label)].slice(0, limit);
}

/** The string members of the stored JSON array; anything unreadable gives an empty list. */
export function parseRecentLabels(stored: string | null): string[] {
  if (stored === null) return [];
  try {
    const value: unknown = JSON.parse(stored);
    return Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : [];
  } catch {
    return [];
  }
}

export function readRecentLabels(storage: Pick<Storage, "getItem"> | null): string[] {
  try {
    return parseRecentLabels(storage?.getItem(RECENT_LABELS_KEY) ?? null);
  } catch {
    return [];
  }
}

export function writeRecentLabels(storage: Pick<Storage, "setItem"> | null, labels: readonly string[]): void {
  try {
    storage?.setItem(RECENT_LABELS_KEY, JSON.stringify(labels));
  } catch {
    // A full or unavailable storage only loses the recent list.
  }
}
