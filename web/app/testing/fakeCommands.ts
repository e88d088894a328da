// An in-memory stand-in for the native side, for page tests: the commands keep projects,
// nodes, relationships and preferences in maps with the native rules (ordering, not-found
// texts, cascades, part-way failures of "add_nodes"), and a test can make calls fail or hold
// their answers back to play out interleavings. Its handlers are typed by the command
// contract, and every call's top-level arguments are checked against the contract's table
// with the native side's texts, so the stand-in cannot drift from the real commands. The
// generated views walk folder listings that a test puts in place, never the real disk. The
// file writes and fs.mkdir keep the native rules on names that exist (createNew, exclusive,
// beneath) and put a chunked write in place only with its last chunk.

import {
  COMMAND_ARGUMENTS,
  type ArgumentSpec,
  type ClearTreeResponse,
  type CommandAnswers,
  type CommandArgs,
  type CommandName,
  type FileNode,
  type Id,
  type Project,
  type Relationship,
  type TreeResponse,
} from "@contract";
import { setBridgeTransport, type BridgeRequest, type BridgeTransport, type KeptAnswer, type WriteFileOptions } from "../bridge";
import { placeTimeline, placeTree, type FakeDiskEntry, type PlacedEntry } from "./fakeViewLayouts";

export type { FakeDiskEntry } from "./fakeViewLayouts";

type Args = Record<string, unknown>;
type Handler = (args: Args) => unknown;
/** The commands the stand-in answers; the bundle export, which reads files, is not faked. */
type FakeHandlers = { [Name in CommandName]?: (args: CommandArgs[Name]) => CommandAnswers[Name] };

export interface FakeCall {
  name: string;
  args: Args;
}

interface Failure {
  name: string;
  error: string;
  when?: (args: Args) => boolean;
  times: number;
}

interface Parked {
  deliver(): void;
}

/** Answers of one command name held back until the test releases them. */
export class HeldAnswers {
  readonly parked: Parked[] = [];
  constructor(private readonly onDone: () => void) {}

  get pending(): number {
    return this.parked.length;
  }

  /** Delivers the answer of the index-th held call (0 = oldest still held). */
  async release(index = 0): Promise<void> {
    const [parked] = this.parked.splice(index, 1);
    if (!parked) throw new Error(`no held answer at ${index}`);
    parked.deliver();
    await settle();
  }

  /** Stops holding and delivers every held answer, oldest first. */
  async done(): Promise<void> {
    this.onDone();
    while (this.parked.length > 0) this.parked.shift()!.deliver();
    await settle();
  }
}

/** Lets every pending answer and its continuations run. */
export async function settle(rounds = 20): Promise<void> {
  for (let i = 0; i < rounds; i++) await Promise.resolve();
}

const MISSING_FILE_ERROR = "Failed to read file metadata: No such file or directory";

export class FakeCommands implements BridgeTransport {
  readonly projects = new Map<Id, Project>();
  readonly nodes = new Map<Id, FileNode>();
  readonly relationships = new Map<Id, Relationship>();
  readonly preferences = new Map<string, string>();
  readonly writtenFiles = new Map<string, Uint8Array>();
  /** Command answers kept on the native side, by token, until written or released. */
  readonly keptAnswers = new Map<string, unknown>();
  /** Folders made by fs.mkdir (or put here by a test), by path. */
  readonly madeFolders = new Set<string>();
  /** Paths whose metadata cannot be read, as if the file were gone. */
  readonly missingPaths = new Set<string>();
  /** Folder listings by folder path, for the generated views (see putFolder). */
  readonly folders = new Map<string, FakeDiskEntry[]>();
  readonly calls: FakeCall[] = [];

  private readonly nextId = { project: 1, node: 1, relationship: 1 };
  // Strictly increasing, so no two records ever share a time.
  private clock = 1_700_000_000_000;
  private readonly failures: Failure[] = [];
  private readonly holds = new Map<string, HeldAnswers>();
  private readonly overrides = new Map<string, Handler>();
  // The bytes of each unfinished chunked write, by destination, until its last chunk.
  private readonly pendingWrites = new Map<string, { path: string; bytes: Uint8Array }>();
  private nextWriteId = 1;
  private readonly commands: FakeHandlers;

  constructor() {
    this.commands = {
      list_projects: () => [...this.projects.values()].sort((a, b) => b.updatedAt - a.updatedAt),
      create_project: (args) => this.createProjectCommand(args),
      rename_project: (args) => this.renameProjectCommand(args),
      delete_project: (args) => this.deleteProjectCommand(args),
      update_project_viewport: (args) => this.updateViewportCommand(args),
      update_project_notes: (args) => this.updateProjectNotesCommand(args),
      list_nodes: (args) => this.listNodesCommand(args),
      add_nodes: (args) => this.addNodesCommand(args),
      update_node_position: (args) => this.updateNodePositionCommand(args),
      rename_node: (args) => this.renameNodeCommand(args),
      delete_node: (args) => this.deleteNodeCommand(args),
      update_node_notes_tags: (args) => this.updateNotesTagsCommand(args),
      list_relationships: ({ projectId }) =>
        [...this.relationships.values()].filter((r) => r.projectId === projectId).sort((a, b) => a.createdAt - b.createdAt),
      create_relationship: (args) => this.createRelationshipCommand(args),
      update_relationship: (args) => this.updateRelationshipCommand(args),
      delete_relationship: ({ id }) => {
        this.relationships.delete(id);
        return null;
      },
      generate_timeline_view: ({ payload }) => this.generateTimelineCommand(payload),
      clear_timeline_view: ({ projectId, rootNodeId }) => this.clearViewCommand("timeline", projectId, rootNodeId),
      generate_tree_view: ({ payload }) => this.generateTreeCommand(payload),
      clear_tree_view: ({ projectId, rootNodeId }) => this.clearViewCommand("tree", projectId, rootNodeId),
      get_app_preference: ({ key }) => this.preferences.get(key) ?? null,
      set_app_preference: ({ key, value }) => {
        this.preferences.set(key, value);
        return null;
      },
      pending_saves_flushed: () => null,
    };
  }

  /** Makes this fake the page's bridge until the next install (or setBridgeTransport(null)). */
  install(): this {
    setBridgeTransport(this);
    return this;
  }

  // ----- test controls -----

  /** The next `times` calls of the command (matching `when`, if given) fail with the text. */
  fail(name: string, error: string, options: { times?: number; when?: (args: Args) => boolean } = {}): void {
    this.failures.push({ name, error, when: options.when, times: options.times ?? 1 });
  }

  /** Holds back the answers of the command (its effect on the data happens at once). */
  hold(name: string): HeldAnswers {
    const held = new HeldAnswers(() => this.holds.delete(name));
    this.holds.set(name, held);
    return held;
  }

  /** Answers the command (or "plugin:operation") with the handler instead. */
  override(name: string, handler: Handler): void {
    this.overrides.set(name, handler);
  }

  callsOf(name: string): Args[] {
    return this.calls.filter((call) => call.name === name).map((call) => call.args);
  }

  // ----- seeding -----

  seedProject(fields: Partial<Project> = {}): Project {
    const now = this.tick();
    const project: Project = {
      id: this.nextId.project++,
      name: "Project",
      description: null,
      notes: null,
      createdAt: now,
      updatedAt: now,
      zoom: 0.7,
      pan: { x: 0, y: 0 },
      gridVisible: true,
      ...fields,
    };
    this.projects.set(project.id, project);
    return project;
  }

  seedNode(projectId: Id, path: string, fields: Partial<FileNode> = {}): FileNode {
    const node = { ...this.newNode(projectId, path, null, 0, 0), ...fields };
    this.nodes.set(node.id, node);
    return node;
  }

  /** What listing the folder at the path gives; a folder not put here does not exist. */
  putFolder(path: string, listing: FakeDiskEntry[]): void {
    this.folders.set(path, listing);
  }

  seedRelationship(projectId: Id, sourceId: Id, targetId: Id, fields: Partial<Relationship> = {}): Relationship {
    const now = this.tick();
    const relationship: Relationship = {
      id: this.nextId.relationship++,
      projectId,
      sourceId,
      targetId,
      type: "",
      bidirectional: false,
      controlX: 0,
      controlY: 0,
      startDx: 0,
      startDy: 0,
      endDx: 0,
      endDy: 0,
      generatedTag: null,
      createdAt: now,
      updatedAt: now,
      ...fields,
    };
    this.relationships.set(relationship.id, relationship);
    return relationship;
  }

  // ----- transport -----

  request(message: BridgeRequest): Promise<string> {
    if (message.kind === "release") {
      this.calls.push({ name: "release", args: { kept: message.kept } });
      this.keptAnswers.delete(message.kept);
      return Promise.resolve("null");
    }
    const name = message.kind === "command" ? message.name : `${message.plugin}:${message.operation}`;
    this.calls.push({ name, args: message.args });
    let outcome: { ok: true; value: unknown } | { ok: false; error: string };
    try {
      const value = this.run(name, message);
      outcome = { ok: true, value: message.kind === "command" && message.keep ? this.keep(value) : value };
    } catch (error) {
      outcome = { ok: false, error: typeof error === "string" ? error : String(error) };
    }
    return new Promise<string>((resolve, reject) => {
      const deliver = () => (outcome.ok ? resolve(JSON.stringify(outcome.value ?? null)) : reject(outcome.error));
      const held = this.holds.get(name);
      if (held) held.parked.push({ deliver });
      else queueMicrotask(deliver);
    });
  }

  async writeChunk(
    path: string,
    offset: number,
    bytes: Uint8Array,
    last: boolean,
    options: WriteFileOptions,
    write?: string,
  ): Promise<string> {
    // Any failure ends the write; the destination changes only with a whole last chunk.
    const failed = (reason: string) => `Failed to write ${path}: ${reason}`;
    let before: Uint8Array;
    let id = write;
    if (write === undefined) {
      if (offset !== 0) throw failed(`the chunk starts at byte ${offset} but names no write`);
      before = new Uint8Array(0);
      id = String(this.nextWriteId++);
    } else {
      const pending = this.pendingWrites.get(write);
      this.pendingWrites.delete(write);
      if (pending === undefined) throw failed(`no write ${write} is waiting for a chunk`);
      if (pending.path !== path) throw failed(`write ${write} is of another file`);
      before = pending.bytes;
    }
    if (before.length !== offset) {
      throw failed(`the chunk starts at byte ${offset} but the file holds ${before.length} bytes`);
    }
    if (options.beneath !== undefined) {
      const refusal = beneathRefusal(options.beneath, path);
      if (refusal) throw failed(refusal);
    }
    if (options.createNew && this.pathTaken(path)) throw failed("File exists");
    const after = new Uint8Array(offset + bytes.length);
    after.set(before);
    after.set(bytes, offset);
    if (last) {
      this.writtenFiles.set(path, after);
      return "";
    }
    this.pendingWrites.set(id!, { path, bytes: after });
    return id!;
  }

  /** A kept answer stays on the native side: the page gets its token and size only. */
  private keep(value: unknown): KeptAnswer {
    const kept = `kept-${this.calls.length}`;
    this.keptAnswers.set(kept, value);
    return { kept, size: JSON.stringify(value).length };
  }

  /** Writes a kept answer as the native side does: two-space JSON, and the answer is gone. */
  private writeKept(args: Args): null {
    const path = String(args.path);
    const kept = String(args.kept);
    if (!this.keptAnswers.has(kept)) throw `Failed to write ${path}: the answer to write is no longer held`;
    const value = this.keptAnswers.get(kept);
    this.keptAnswers.delete(kept);
    this.writtenFiles.set(path, new TextEncoder().encode(JSON.stringify(value, null, 2)));
    return null;
  }

  private pathTaken(path: string): boolean {
    return this.writtenFiles.has(path) || this.madeFolders.has(path);
  }

  private mkdir(args: Args): null {
    const path = String(args.path);
    const failed = (reason: string) => `Failed to create the folder ${path}: ${reason}`;
    if (args.exclusive === true && args.recursive === true) {
      throw failed("an exclusive folder is made alone, not with its parents");
    }
    if (typeof args.beneath === "string") {
      const refusal = beneathRefusal(args.beneath, path);
      if (refusal) throw failed(refusal);
    }
    // Only a recursive mkdir accepts a folder that is already there.
    if (this.writtenFiles.has(path) || (args.recursive !== true && this.madeFolders.has(path))) {
      throw failed("File exists");
    }
    this.madeFolders.add(path);
    return null;
  }

  private run(name: string, message: Exclude<BridgeRequest, { kind: "release" }>): unknown {
    const failure = this.failures.find((f) => f.name === name && f.times > 0 && (!f.when || f.when(message.args)));
    if (failure) {
      failure.times--;
      throw failure.error;
    }
    const override = this.overrides.get(name);
    if (override) return override(message.args);
    if (message.kind === "plugin") {
      if (message.plugin === "event") return null;
      if (name === "fs:mkdir") return this.mkdir(message.args);
      if (name === "fs:write_text_file" && "kept" in message.args) return this.writeKept(message.args);
      throw `plugin ${name} not faked`;
    }
    if (!isCommandName(name)) throw `command ${name} not found`;
    const command = this.commands[name] as Handler | undefined;
    if (!command) throw `command ${name} not faked`;
    checkArguments(name, message.args);
    return command(message.args);
  }

  private tick(): number {
    return ++this.clock;
  }

  // ----- commands -----

  private createProjectCommand({ payload }: CommandArgs["create_project"]): Project {
    const name = payload.name.trim();
    if (name === "") throw "Project name is required";
    return this.seedProject({ name, description: payload.description ?? null });
  }

  private renameProjectCommand(args: CommandArgs["rename_project"]): Project {
    const name = args.name.trim();
    if (name === "") throw "Project name is required";
    const project = this.projects.get(args.id);
    if (!project) throw "Project not found";
    return this.storeProject({ ...project, name, description: args.description ?? null });
  }

  private deleteProjectCommand({ id }: CommandArgs["delete_project"]): null {
    this.projects.delete(id);
    for (const node of [...this.nodes.values()]) if (node.projectId === id) this.nodes.delete(node.id);
    for (const r of [...this.relationships.values()]) if (r.projectId === id) this.relationships.delete(r.id);
    return null;
  }

  private updateViewportCommand({ payload }: CommandArgs["update_project_viewport"]): Project {
    const project = this.projects.get(payload.id);
    if (!project) throw "Project not found";
    return this.storeProject({
      ...project,
      zoom: payload.zoom,
      pan: { x: payload.panX, y: payload.panY },
      gridVisible: payload.gridVisible,
    });
  }

  private updateProjectNotesCommand(args: CommandArgs["update_project_notes"]): Project {
    const project = this.projects.get(args.id);
    if (!project) throw "Project not found";
    return this.storeProject({ ...project, notes: args.notes ?? null });
  }

  private storeProject(project: Project): Project {
    const stored = { ...project, updatedAt: this.tick() };
    this.projects.set(stored.id, stored);
    return stored;
  }

  private listNodesCommand({ projectId }: CommandArgs["list_nodes"]): FileNode[] {
    return [...this.nodes.values()]
      .filter((node) => node.projectId === projectId)
      .sort((a, b) => b.updatedAt - a.updatedAt)
      .map((node) => ({ ...node, missing: this.missingPaths.has(node.filePath) }));
  }

  /** Entry by entry, like the native insert: a failing entry keeps the earlier ones stored. */
  private addNodesCommand({ payload }: CommandArgs["add_nodes"]): FileNode[] {
    const created: FileNode[] = [];
    for (const entry of payload.nodes) {
      const path = entry.path;
      if (this.missingPaths.has(path) && entry.generatedTag == null) throw MISSING_FILE_ERROR;
      const node = this.newNode(payload.projectId, path, entry.displayName ?? null, entry.posX, entry.posY);
      node.notes = entry.notes ?? null;
      node.tags = entry.tags ?? null;
      node.generatedTag = entry.generatedTag ?? null;
      this.nodes.set(node.id, node);
      created.push({ ...node });
    }
    return created;
  }

  private newNode(projectId: Id, path: string, displayName: string | null, posX: number, posY: number): FileNode {
    const segments = path.split(/[\\/]/).filter((segment) => segment !== "");
    const fileName = segments[segments.length - 1] ?? "Unknown";
    const dot = fileName.lastIndexOf(".");
    const now = this.tick();
    return {
      id: this.nextId.node++,
      projectId,
      displayName: displayName ?? fileName,
      fileName,
      filePath: path,
      fileType: dot > 0 ? fileName.slice(dot + 1).toUpperCase() : "",
      fileSize: 0,
      modifiedAt: 0,
      parentFolder: segments[segments.length - 2] ?? "",
      bookmark: null,
      notes: null,
      tags: null,
      generatedTag: null,
      posX,
      posY,
      rotation: 0,
      createdAt: now,
      updatedAt: now,
      missing: false,
    };
  }

  private changeNode(id: Id, change: Partial<FileNode>): FileNode {
    const node = this.nodes.get(id);
    if (!node) throw "Node not found";
    const stored = { ...node, ...change, updatedAt: this.tick() };
    this.nodes.set(id, stored);
    return { ...stored, missing: false };
  }

  private updateNodePositionCommand({ id, x, y }: CommandArgs["update_node_position"]): null {
    this.changeNode(id, { posX: x, posY: y });
    return null;
  }

  private renameNodeCommand({ id, displayName }: CommandArgs["rename_node"]): FileNode {
    return this.changeNode(id, { displayName });
  }

  private deleteNodeCommand({ id }: CommandArgs["delete_node"]): null {
    this.nodes.delete(id);
    for (const r of [...this.relationships.values()]) {
      if (r.sourceId === id || r.targetId === id) this.relationships.delete(r.id);
    }
    return null;
  }

  private updateNotesTagsCommand({ id, notes, tags }: CommandArgs["update_node_notes_tags"]): FileNode {
    const change: Partial<FileNode> = {};
    if (notes != null) change.notes = notes;
    if (tags != null) change.tags = tags;
    return this.changeNode(id, change);
  }

  private createRelationshipCommand(args: CommandArgs["create_relationship"]): Relationship {
    const { projectId, sourceId, targetId, ...looks } = args;
    if (!this.nodes.has(sourceId) || !this.nodes.has(targetId)) {
      throw "Failed to insert relationship: FOREIGN KEY constraint failed";
    }
    return this.seedRelationship(projectId, sourceId, targetId, looks);
  }

  private updateRelationshipCommand({ id, ...changes }: CommandArgs["update_relationship"]): Relationship {
    const relationship = this.relationships.get(id);
    if (!relationship) throw "Relationship not found";
    const change: Partial<Relationship> = {};
    for (const [key, value] of Object.entries(changes)) {
      if (value != null) (change as Args)[key] = value;
    }
    const stored = { ...relationship, ...change, updatedAt: this.tick() };
    this.relationships.set(id, stored);
    return stored;
  }

  // ----- generated views: the native folder checks, clearing by tag and insert order -----

  private viewFolder(kind: ViewKind, projectId: Id, rootNodeId: Id, generating: boolean): FileNode {
    const folder = this.nodes.get(rootNodeId);
    if (!folder) throw "Root node not found";
    if (folder.projectId !== projectId) throw "Folder does not belong to this project";
    if (generating && folder.fileType !== "FOLDER") {
      throw `${kind === "tree" ? "Tree" : "Timeline"} view can only be generated from a folder`;
    }
    return folder;
  }

  private clearTag(projectId: Id, tag: string): ClearTreeResponse {
    const tagged = <T extends { projectId: Id; generatedTag: string | null }>(records: Iterable<T>) =>
      [...records].filter((record) => record.projectId === projectId && record.generatedTag === tag);
    const removedRelationshipIds = tagged(this.relationships.values()).map((r) => r.id);
    const removedNodeIds = tagged(this.nodes.values()).map((node) => node.id);
    for (const id of removedRelationshipIds) this.relationships.delete(id);
    // The cascade takes untagged relationships too, without listing them.
    for (const id of removedNodeIds) this.deleteNodeCommand({ id });
    return { tag, removedNodeIds, removedRelationshipIds };
  }

  private clearViewCommand(kind: ViewKind, projectId: Id, rootNodeId: Id): ClearTreeResponse {
    const folder = this.viewFolder(kind, projectId, rootNodeId, false);
    return this.clearTag(projectId, viewTag(kind, projectId, folder.filePath));
  }

  private generateTimelineCommand(request: CommandArgs["generate_timeline_view"]["payload"]): TreeResponse {
    const { projectId, rootNodeId, sortBy, direction } = request;
    const folder = this.viewFolder("timeline", projectId, rootNodeId, true);
    const cleared = this.clearTag(projectId, viewTag("timeline", projectId, folder.filePath));
    const listing = this.folders.get(folder.filePath);
    if (!listing) throw "Folder path does not exist";
    const placed = placeTimeline({ path: folder.filePath, posX: folder.posX, posY: folder.posY }, listing, sortBy, direction);
    const nodes = this.insertView(projectId, cleared.tag, placed);
    const chain = [folder, ...nodes];
    const relationships = nodes.map((node, index) =>
      this.seedRelationship(projectId, chain[index].id, node.id, { generatedTag: cleared.tag }),
    );
    return { nodes, relationships, ...cleared };
  }

  private generateTreeCommand(request: CommandArgs["generate_tree_view"]["payload"]): TreeResponse {
    const { projectId, rootNodeId, direction } = request;
    const folder = this.viewFolder("tree", projectId, rootNodeId, true);
    const cleared = this.clearTag(projectId, viewTag("tree", projectId, folder.filePath));
    // A folder that is gone or cannot be listed gives a tree of the folder alone.
    const listing = this.folders.get(folder.filePath) ?? [];
    const placed = placeTree({ path: folder.filePath, posX: folder.posX, posY: folder.posY }, listing, direction);
    const nodes = this.insertView(projectId, cleared.tag, placed);
    const idOf = new Map(nodes.map((node) => [node.filePath, node.id]));
    idOf.set(folder.filePath, folder.id);
    const relationships: Relationship[] = [];
    for (const entry of placed) {
      const parent = entry.parentPath === null ? undefined : idOf.get(entry.parentPath);
      const child = idOf.get(entry.path);
      if (parent === undefined || child === undefined) continue;
      relationships.push(this.seedRelationship(projectId, parent, child, { generatedTag: cleared.tag }));
    }
    return { nodes, relationships, ...cleared };
  }

  private insertView(projectId: Id, tag: string, placed: readonly PlacedEntry[]): FileNode[] {
    if (placed.length === 0) return [];
    const entries = placed.map(({ path, posX, posY }) => ({ path, posX, posY, generatedTag: tag }));
    const created = this.addNodesCommand({ payload: { projectId, nodes: entries } });
    return created.map((node, index) => {
      if (!placed[index].isFolder) return node;
      const folder = { ...node, fileType: "FOLDER" };
      this.nodes.set(folder.id, folder);
      return folder;
    });
  }
}

type ViewKind = "timeline" | "tree";

/** The tag that marks every row of one view: scheme, project id and the folder's path. */
export function viewTag(kind: ViewKind, projectId: Id, folderPath: string): string {
  return `${kind}://${projectId}::${folderPath}`;
}

/** Why a path is not strictly below a folder, judged on the text as the native side does. */
function beneathRefusal(folder: string, path: string): string | null {
  const parts = (text: string) => text.split("/").filter((part) => part !== "" && part !== ".");
  if (path.split("/").includes("..")) return `the path ${path} may not hold a ".." component`;
  const base = parts(folder);
  const full = parts(path);
  const below = full.length > base.length && base.every((part, i) => full[i] === part);
  return below ? null : `${path} does not lie below ${folder}`;
}

/** A fresh fake, installed as the page's bridge. */
export function installFakeCommands(): FakeCommands {
  return new FakeCommands().install();
}

// ----- the native argument checks, from the contract's table -----

function isCommandName(name: string): name is CommandName {
  return Object.prototype.hasOwnProperty.call(COMMAND_ARGUMENTS, name);
}

/** How the native reader describes a value it did not expect. */
function describe(value: unknown): string {
  if (value === null) return "null";
  if (typeof value === "boolean") return String(value);
  if (typeof value === "string") return "a string";
  if (Array.isArray(value)) return "an array";
  if (typeof value === "object") return "an object";
  return JSON.stringify(value);
}

const EXPECTED: Record<Exclude<ArgumentSpec["kind"], "record">, [string, (value: unknown) => boolean]> = {
  integer: ["an integer within the signed 64-bit range", (v) => typeof v === "number" && Number.isSafeInteger(v)],
  number: ["a number", (v) => typeof v === "number"],
  boolean: ["true or false", (v) => typeof v === "boolean"],
  text: ["a string", (v) => typeof v === "string"],
};

// The stand-in's handlers read records as objects; the native side also takes an array.
function recordError(spec: ArgumentSpec, value: unknown): string | null {
  if (typeof value === "object" && value !== null && !Array.isArray(value)) return null;
  const elements = spec.fields === 1 ? "element" : "elements";
  return `expected ${spec.record} as an object or an array of ${spec.fields} ${elements}, found ${describe(value)}`;
}

/** Key by key in the native order; the first missing or mistyped key is the error. */
function checkArguments(name: CommandName, args: Args): void {
  for (const spec of COMMAND_ARGUMENTS[name]) {
    const { key, kind, required } = spec;
    const value = args[key];
    const prefix = `invalid argument "${key}" for command "${name}": `;
    if (value === undefined || value === null) {
      if (required) throw `${prefix}missing required key "${key}"`;
      continue;
    }
    if (kind === "record") {
      const error = recordError(spec, value);
      if (error) throw prefix + error;
      continue;
    }
    const [expected, fits] = EXPECTED[kind];
    if (!fits(value)) throw `${prefix}expected ${expected}, found ${describe(value)}`;
  }
}
