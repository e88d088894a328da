// Which dropped paths become cards, and where: the first at the drop point, each further
// one 26 map units lower and further right. Dot files are refused. It plans only: it never
// adds a node or looks at the disk.

import type { AddNodeInput } from "../types";

export const DROP_STEP = 26;

export function lastSegment(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1];
}

/** A path whose last segment begins with "."; a path ending in a separator is none. */
export function isDotFile(path: string): boolean {
  return lastSegment(path).startsWith(".");
}

/** A browser drop gives bare file names; only real paths (with a separator) can be added. */
function isPath(entry: string): boolean {
  return entry !== "" && (entry.includes("/") || entry.includes("\\"));
}

export interface DropPlan {
  inputs: AddNodeInput[];
  refusedDotFiles: boolean;
}

export function planDrop(paths: readonly string[], point: { x: number; y: number }): DropPlan {
  const candidates = paths.filter(isPath);
  const kept = candidates.filter((path) => !isDotFile(path));
  return {
    inputs: kept.map((path, k) => ({ path, posX: point.x + DROP_STEP * k, posY: point.y + DROP_STEP * k })),
    refusedDotFiles: kept.length < candidates.length,
  };
}
