// Turns a project file back into a project: the user picks the file and a folder, the
// whole bundle is read and checked, its files are restored into a new folder of that
// folder, and a new current project points at the copies. It never writes outside the
// folder it created, never replaces anything that exists, and writes nothing at all for a
// file it refuses. It reports its own failures and never throws.

import type { Id } from "@contract";
import type { AddNodeInput } from "../../app/types";
import { base64ToBytesIn } from "./base64";
import { readProjectBundle, type ImportBundle, type ImportNode } from "./bundleReader";
import { planImport, type PlannedEntry } from "./importPlan";
import type { ImportBundlePorts } from "./ports";
import { importFolderName, numberedFolderName, sanitizeProjectName, uniqueImportedName } from "./projectNames";

export const IMPORT_FILTER = { name: "Corvanta Project", extensions: ["corvanta", "json"] };
export const RESTORE_FOLDER_TITLE = "Choose a folder to restore project files into";
export const IMPORT_FAILED_TEXT = "Import failed. Please check the file and try again.";

/** Restored files written at once: each write waits mostly on its own round trip. */
const PARALLEL_WRITES = 8;
/** The decoded bytes the writes in flight may hold together; one file alone may hold more. */
const BYTES_IN_FLIGHT = 8 * 1024 * 1024;

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));
const isLinkRefusal = (error: unknown) => errorText(error).includes("symbolic link");

async function chooseOne(ports: ImportBundlePorts, options: Parameters<ImportBundlePorts["openDialog"]>[0]) {
  const answer = await ports.openDialog(options);
  if (Array.isArray(answer)) return answer.length === 1 ? answer[0] : null;
  return answer || null;
}

/** Makes a new folder for the import: "<name>", else "<name> (2)", "<name> (3)", … */
async function createTargetFolder(ports: ImportBundlePorts, parent: string, name: string): Promise<string> {
  for (let attempt = 1; ; attempt++) {
    const target = await ports.join(parent, numberedFolderName(name, attempt));
    try {
      await ports.mkdir(target, { exclusive: true });
      return target;
    } catch (error) {
      if (!errorText(error).includes("File exists")) throw error;
    }
  }
}

/** Writes the planned entries one at a time; answers each node's restored copy. */
async function restoreEntries(ports: ImportBundlePorts, target: string, plan: readonly PlannedEntry[]) {
  const destinations = new Map<number, string>();
  // Folders this import made, by their "/"-joined segments; and what each written path became.
  const folders = new Set<string>();
  const copies = new Map<string, Promise<string | null>>();

  const makeFolders = async (segments: string[]) => {
    const key = segments.join("/");
    if (segments.length === 0 || folders.has(key)) return;
    await ports.mkdir(await ports.join(target, ...segments), { recursive: true, beneath: target });
    for (let length = 1; length <= segments.length; length++) folders.add(segments.slice(0, length).join("/"));
  };

  // Decoded contents land in buffers kept for the next files, about one per write in
  // flight: fresh memory for every file costs the page about as much as decoding it.
  const spare: Uint8Array[] = [];

  const restore = async (entry: PlannedEntry): Promise<string | null> => {
    const key = entry.segments.join("/");
    try {
      await makeFolders(entry.segments.slice(0, -1));
      const destination = await ports.join(target, ...entry.segments);
      if (entry.isDir) {
        if (!folders.has(key)) await ports.mkdir(destination, { beneath: target });
        folders.add(key);
      } else {
        const bytes = entry.contentBase64 ? base64ToBytesIn(entry.contentBase64, spare.pop()) : new Uint8Array(0);
        try {
          await ports.writeFile(destination, bytes, { createNew: true, beneath: target });
        } finally {
          // Once answered, the write has sent every byte.
          if (bytes.buffer.byteLength > 0) spare.push(new Uint8Array(bytes.buffer));
        }
      }
      return destination;
    } catch (error) {
      // A link planted under the target folder: the entry is left out, like one that climbs out.
      if (isLinkRefusal(error)) {
        console.warn("[import-project] skipped an entry behind a symbolic link", key);
        return null;
      }
      throw error;
    }
  };

  // Files are written a few at a time, each waiting on the disk natively. One that shares a
  // path with a running one (its folder is the other's file, or the other way round) and a
  // folder wait for what runs, so every outcome is the one writing them in order gives.
  // After a failure nothing new starts, what runs ends, and the first failure is the import's.
  const running = new Map<Promise<void>, { path: string; folders: string[]; bytes: number }>();
  let failed: { error: unknown } | null = null;
  const clashes = (path: string, folders: string[]) =>
    [...running.values()].some((other) => folders.includes(other.path) || other.folders.includes(path));
  const held = () => [...running.values()].reduce((sum, other) => sum + other.bytes, 0);
  for (const entry of plan) {
    const path = entry.segments.join("/");
    const folders = entry.segments.slice(1).map((_, length) => entry.segments.slice(0, length + 1).join("/"));
    const alone = entry.writes && entry.isDir;
    const bytes = entry.writes ? ((entry.contentBase64?.length ?? 0) / 4) * 3 : 0;
    if (alone || clashes(path, folders)) await Promise.all(running.keys());
    while (running.size >= PARALLEL_WRITES || (running.size > 0 && held() + bytes > BYTES_IN_FLIGHT)) {
      await Promise.race(running.keys());
    }
    if (failed) break;
    const destination = entry.writes ? restore(entry) : (copies.get(path) ?? Promise.resolve(null));
    if (entry.writes) copies.set(path, destination);
    const work: Promise<void> = destination
      .then((restored) => {
        if (restored !== null && entry.nodeId !== null) destinations.set(entry.nodeId, restored);
      })
      .catch((error: unknown) => {
        failed ??= { error };
      })
      .finally(() => running.delete(work));
    running.set(work, { path, folders, bytes });
    if (alone) await work;
  }
  await Promise.all(running.keys());
  if (failed) throw (failed as { error: unknown }).error;
  return destinations;
}

function nodeInput(node: ImportNode, path: string): AddNodeInput {
  const input: AddNodeInput = { path, posX: node.posX, posY: node.posY };
  if (node.displayName) input.displayName = node.displayName;
  return input;
}

async function buildProject(ports: ImportBundlePorts, bundle: ImportBundle, name: string, destinations: Map<number, string>) {
  const project = await ports.createProject({ name, description: bundle.project.description });
  ports.setCurrentProject(project.id);
  if (bundle.project.notes) await ports.updateProjectNotes(project.id, bundle.project.notes);
  const { zoom, pan, gridVisible } = bundle.project;
  if (zoom !== null && pan !== null) {
    const viewport = { zoom, pan: { x: pan.x, y: pan.y }, gridVisible: gridVisible ?? true };
    await ports.updateViewport(project.id, viewport);
    // The map took the new project's first record when it became current; show the stored one.
    ports.showViewport(project.id, viewport);
  }

  const placed = bundle.nodes.filter((node) => destinations.has(node.id));
  const created = await ports.addNodes(project.id, placed.map((node) => nodeInput(node, destinations.get(node.id)!)));
  const newIds = new Map<number, Id>();
  placed.forEach((node, index) => {
    if (created[index]) newIds.set(node.id, created[index].id);
  });

  await Promise.all(
    placed.map(async (node) => {
      const id = newIds.get(node.id);
      if (id === undefined || (node.notes === null && node.tags === null)) return;
      const args: { id: Id; notes?: string; tags?: string } = { id };
      if (node.notes !== null) args.notes = node.notes;
      if (node.tags !== null) args.tags = node.tags;
      try {
        ports.replaceNode(await ports.updateNodeNotesTags(args));
      } catch (error) {
        console.error("[import-project] failed to update notes/tags", error);
      }
    }),
  );

  for (const relationship of bundle.relationships) {
    const source = newIds.get(relationship.sourceId);
    const targetId = newIds.get(relationship.targetId);
    if (source === undefined || targetId === undefined) continue;
    try {
      await ports.createRelationship({
        project_id: project.id,
        source_id: source,
        target_id: targetId,
        type: relationship.type ?? "",
        bidirectional: relationship.bidirectional === true,
        control_x: relationship.controlX ?? 0,
        control_y: relationship.controlY ?? 0,
        start_dx: relationship.startDx ?? 0,
        start_dy: relationship.startDy ?? 0,
        end_dx: relationship.endDx ?? 0,
        end_dy: relationship.endDy ?? 0,
      });
    } catch (error) {
      console.error("[import-project] failed to create relationship", error);
    }
  }

  // Both lists are asked for at once: waiting for the relationships only after the nodes
  // came would hold the import while the map draws the new cards. A failed node list is
  // the one reported, as when they were asked for in turn.
  const [nodes, relationships] = await Promise.allSettled([ports.loadNodes(project.id), ports.loadRelationships(project.id)]);
  if (nodes.status === "rejected") throw nodes.reason;
  if (relationships.status === "rejected") throw relationships.reason;
}

export async function importProjectBundle(ports: ImportBundlePorts): Promise<void> {
  let importing = false;
  try {
    const file = await chooseOne(ports, { filters: [IMPORT_FILTER], multiple: false });
    if (!file) return;
    const folder = await chooseOne(ports, { directory: true, multiple: false, title: RESTORE_FOLDER_TITLE });
    if (!folder) return;
    importing = true;
    ports.setImporting(true);
    const bundle = readProjectBundle(await ports.readTextFile(file));
    const plan = planImport(bundle.files);
    const name = uniqueImportedName(sanitizeProjectName(bundle.project.name), ports.projectNames());
    const target = await createTargetFolder(ports, folder, importFolderName(name));
    const destinations = await restoreEntries(ports, target, plan);
    await buildProject(ports, bundle, name, destinations);
  } catch (error) {
    console.error("[import-project] failed", error);
    ports.alert(`${IMPORT_FAILED_TEXT}\n${errorText(error)}`);
  } finally {
    if (importing) ports.setImporting(false);
  }
}
