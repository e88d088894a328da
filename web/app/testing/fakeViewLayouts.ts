// The folder walks and layouts of the generated views, as the native side computes them,
// for the in-memory commands. Tests only: the page never computes a view's positions and
// never imports this.

/** One file or folder of a fake folder listing; a folder carries its own listing. */
export interface FakeDiskEntry {
  name: string;
  /** Present for a folder: what listing it gives, in listing order. */
  children?: FakeDiskEntry[];
  createdMs?: number;
  modifiedMs?: number;
}

/** Where one generated node goes, with the folder it hangs from (none for the timeline). */
export interface PlacedEntry {
  path: string;
  isFolder: boolean;
  posX: number;
  posY: number;
  parentPath: string | null;
}

const NODE_HALF_WIDTH = 100;
const NODE_HALF_HEIGHT = 40;
const TIMELINE_STEP = 240;
const TREE_LEVEL_GAP = 180;
const TREE_LEAF_GAP = 220;

const TIMELINE_DIRECTIONS: Record<string, [number, number]> = {
  right: [1, 0],
  down: [0, 1],
  left: [-1, 0],
  up: [0, -1],
};

const hidden = (entry: FakeDiskEntry) => entry.name.startsWith(".");
const childPath = (folder: string, name: string) => `${folder}/${name}`;

interface TimelineEntry {
  path: string;
  isFolder: boolean;
  createdMs?: number;
  modifiedMs?: number;
}

function collectTimeline(folder: string, listing: readonly FakeDiskEntry[], into: TimelineEntry[]): void {
  for (const entry of listing) {
    if (hidden(entry)) continue;
    const path = childPath(folder, entry.name);
    into.push({ path, isFolder: entry.children !== undefined, createdMs: entry.createdMs, modifiedMs: entry.modifiedMs });
    if (entry.children) collectTimeline(path, entry.children, into);
  }
}

/** The timeline of a folder's listing: date order, TIMELINE_STEP apart from the folder's corner. */
export function placeTimeline(
  folder: { path: string; posX: number; posY: number },
  listing: readonly FakeDiskEntry[],
  sortBy: string,
  direction: string,
): PlacedEntry[] {
  const entries: TimelineEntry[] = [];
  collectTimeline(folder.path, listing, entries);
  if (entries.length === 0) return [];
  const byCreation = sortBy.toLowerCase() === "created";
  const key = (entry: TimelineEntry) =>
    (byCreation ? (entry.createdMs ?? entry.modifiedMs) : (entry.modifiedMs ?? entry.createdMs)) ?? Number.MAX_SAFE_INTEGER;
  entries.sort((a, b) => key(a) - key(b) || (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  const vector = TIMELINE_DIRECTIONS[direction.toLowerCase()];
  if (!vector) throw "Invalid direction for timeline view";
  const [dx, dy] = vector;
  return entries.map((entry, index) => ({
    path: entry.path,
    isFolder: entry.isFolder,
    posX: folder.posX + dx * TIMELINE_STEP * (index + 1),
    posY: folder.posY + dy * TIMELINE_STEP * (index + 1),
    parentPath: null,
  }));
}

interface TreeEntry {
  path: string;
  isFolder: boolean;
  parentPath: string | null;
  children: TreeEntry[];
}

function readTree(path: string, isFolder: boolean, listing: readonly FakeDiskEntry[], parentPath: string | null): TreeEntry {
  const children = listing
    .filter((entry) => !hidden(entry))
    .map((entry) => readTree(childPath(path, entry.name), entry.children !== undefined, entry.children ?? [], path));
  return { path, isFolder, parentPath, children };
}

function subtreeWidth(entry: TreeEntry): number {
  if (entry.children.length === 0) return 1;
  return entry.children.reduce((sum, child) => sum + subtreeWidth(child), 0);
}

interface LaidOut {
  entry: TreeEntry;
  depth: number;
  breadth: number;
}

function layoutTree(entry: TreeEntry, depth: number, into: LaidOut[], offset: number): void {
  into.push({ entry, depth: depth * TREE_LEVEL_GAP, breadth: offset });
  if (entry.children.length === 0) return;
  let cursor = offset - (subtreeWidth(entry) - 1) * TREE_LEAF_GAP * 0.5;
  for (const child of entry.children) {
    const span = (subtreeWidth(child) - 1) * TREE_LEAF_GAP;
    layoutTree(child, depth + 1, into, cursor + span * 0.5);
    cursor += span + TREE_LEAF_GAP;
  }
}

/** The tree of a folder's listing: levels away from the folder, each folder over its leaves. */
export function placeTree(
  folder: { path: string; posX: number; posY: number },
  listing: readonly FakeDiskEntry[],
  direction: string,
): PlacedEntry[] {
  const laidOut: LaidOut[] = [];
  layoutTree(readTree(folder.path, true, listing, null), 0, laidOut, 0);
  const cx = folder.posX + NODE_HALF_WIDTH;
  const cy = folder.posY + NODE_HALF_HEIGHT;
  const centre: Record<string, (depth: number, breadth: number) => [number, number]> = {
    down: (d, b) => [cx + b, cy + d],
    up: (d, b) => [cx + b, cy - d],
    right: (d, b) => [cx + d, cy + b],
    left: (d, b) => [cx - d, cy + b],
  };
  const place = centre[direction.toLowerCase()];
  if (!place) throw "Invalid direction for tree view";
  return laidOut
    .filter(({ entry }) => entry.path !== folder.path)
    .map(({ entry, depth, breadth }) => {
      const [x, y] = place(depth, breadth);
      return {
        path: entry.path,
        isFolder: entry.isFolder,
        posX: x - NODE_HALF_WIDTH,
        posY: y - NODE_HALF_HEIGHT,
        parentPath: entry.parentPath,
      };
    });
}
