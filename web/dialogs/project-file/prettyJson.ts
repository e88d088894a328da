// The project file's text a piece at a time: the same text JSON.stringify(value, null, 2)
// gives, without ever holding all of it, so that a bundle of tens of megabytes is written
// out while only the bundle itself is in memory. For values read from JSON (no toJSON, no
// undefined inside arrays).

/** Pieces whose concatenation is JSON.stringify(value, null, 2). */
export function* prettyJsonPieces(value: unknown, indent = ""): Generator<string> {
  if (value === null || typeof value !== "object") {
    yield JSON.stringify(value) ?? "null";
    return;
  }
  const inner = `${indent}  `;
  if (Array.isArray(value)) {
    if (value.length === 0) {
      yield "[]";
      return;
    }
    for (let index = 0; index < value.length; index++) {
      yield `${index === 0 ? "[" : ","}\n${inner}`;
      const item: unknown = value[index];
      if (item === undefined || typeof item === "function" || typeof item === "symbol") yield "null";
      else yield* prettyJsonPieces(item, inner);
    }
    yield `\n${indent}]`;
    return;
  }
  const record = value as Record<string, unknown>;
  const keys = Object.keys(record).filter((key) => {
    const member = record[key];
    return member !== undefined && typeof member !== "function" && typeof member !== "symbol";
  });
  if (keys.length === 0) {
    yield "{}";
    return;
  }
  for (let index = 0; index < keys.length; index++) {
    yield `${index === 0 ? "{" : ","}\n${inner}${JSON.stringify(keys[index])}: `;
    yield* prettyJsonPieces(record[keys[index]], inner);
  }
  yield `\n${indent}}`;
}
