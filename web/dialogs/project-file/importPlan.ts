// Which of a bundle's file entries are restored and where, decided before anything is
// written: each entry's segments below the target folder, in the bundle's order. Skipped
// entries are left out; a later entry with the path of an earlier one writes nothing and
// points at the earlier copy, so two nodes of one file both come back.

import { commonPathPrefix, relativeEntryPath, safeSegments } from "./bundlePaths";
import type { ImportFileEntry } from "./bundleReader";

export interface PlannedEntry {
  nodeId: number | null;
  /** Below the target folder; never empty, never "." or "..". */
  segments: string[];
  isDir: boolean;
  contentBase64: string | null;
  /** False when an earlier entry has the same path: this one only points at that copy. */
  writes: boolean;
}

export function planImport(files: readonly ImportFileEntry[]): PlannedEntry[] {
  const prefix = commonPathPrefix(files.map((entry) => entry.path ?? "").filter((path) => path !== ""));
  const seen = new Set<string>();
  const plan: PlannedEntry[] = [];
  for (const entry of files) {
    const segments = safeSegments(relativeEntryPath(entry, prefix));
    if (!segments) continue;
    const key = segments.join("/");
    plan.push({
      nodeId: entry.nodeId,
      segments,
      isDir: entry.isDir === true,
      contentBase64: entry.contentBase64,
      writes: !seen.has(key),
    });
    seen.add(key);
  }
  return plan;
}
