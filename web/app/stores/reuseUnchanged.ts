// Keeps the records of a reloaded list that did not change, and the list itself when
// nothing did, so that views which compare by identity skip what is the same. It never
// changes the values or the order of the new list.

type Record = { readonly id: number };

type Fields = { readonly [key: string]: unknown };

function sameKeys(a: Fields, b: Fields, same: (x: unknown, y: unknown) => boolean): boolean {
  const keys = Object.keys(a);
  return keys.length === Object.keys(b).length && keys.every((key) => key in b && same(a[key], b[key]));
}

const isPlainObject = (value: unknown): value is Fields =>
  value !== null && typeof value === "object" && !Array.isArray(value);

/** Same keys with equal values; values that are plain objects (a pan) are compared one level deep. */
function sameRecord(a: Fields, b: Fields): boolean {
  return sameKeys(a, b, (x, y) => Object.is(x, y) || (isPlainObject(x) && isPlainObject(y) && sameKeys(x, y, Object.is)));
}

export function reuseUnchanged<T extends Record>(previous: readonly T[], next: T[]): T[] {
  const before = new Map(previous.map((record) => [record.id, record]));
  let allKept = previous.length === next.length;
  const merged = next.map((record, index) => {
    const old = before.get(record.id);
    const kept = old !== undefined && sameRecord(old as unknown as Fields, record as unknown as Fields) ? old : record;
    if (kept !== previous[index]) allKept = false;
    return kept;
  });
  return allKept ? (previous as T[]) : merged;
}
