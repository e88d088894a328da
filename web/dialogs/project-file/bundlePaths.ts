// Where a bundle's file entry lands under the import's target folder. Plain text rules on
// "/"-separated paths; a path that could reach outside the target folder (a ".." segment, a
// NUL, nothing left below the folder) is answered as skipped, never as a destination.

const segmentsOf = (path: string) => path.replace(/\\/g, "/").split("/").filter((segment) => segment !== "");

/** "/" + the leading segments every path shares + "/", or "" when they share none. */
export function commonPathPrefix(paths: readonly string[]): string {
  if (paths.length === 0) return "";
  const split = paths.map(segmentsOf);
  const shortest = Math.min(...split.map((segments) => segments.length));
  const kept: string[] = [];
  for (let position = 0; position < shortest; position++) {
    const segment = split[0][position];
    if (!split.every((segments) => segments[position] === segment)) break;
    kept.push(segment);
  }
  return kept.length === 0 ? "" : `/${kept.join("/")}/`;
}

export interface EntryLocation {
  path?: string | null;
  fileName?: string | null;
  nodeId?: number | null;
}

/** The entry's path below the target folder as the export's layout gives it, before any check. */
export function relativeEntryPath(entry: EntryLocation, prefix: string): string {
  const path = (entry.path ?? "").replace(/\\/g, "/");
  if (prefix !== "" && path.startsWith(prefix)) return path.slice(prefix.length).replace(/^\/+/, "");
  const bare = path.replace(/^\/+/, "");
  if (bare !== "") return bare;
  if (entry.fileName) return entry.fileName;
  return `file-${entry.nodeId ?? ""}`;
}

/**
 * The segments to join below the target folder, or null for an entry that must be skipped:
 * one holding a ".." segment or a NUL, or one that names the target folder itself.
 */
export function safeSegments(relative: string): string[] | null {
  if (relative.includes("\0")) return null;
  const segments = relative.split("/").filter((segment) => segment !== "" && segment !== ".");
  if (segments.length === 0 || segments.includes("..")) return null;
  return segments;
}
