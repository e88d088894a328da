// Small text-list helpers shared by the preferences. Plain functions: they never change
// the list they are given.

/** Drops later repeats compared in lower case; the first spelling and the order stay. */
export function dedupeCaseInsensitive(items: readonly string[]): string[] {
  const seen = new Set<string>();
  const result: string[] = [];
  for (const item of items) {
    const key = item.toLowerCase();
    if (seen.has(key)) continue;
    seen.add(key);
    result.push(item);
  }
  return result;
}

