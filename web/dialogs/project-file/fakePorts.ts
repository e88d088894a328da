// In-memory ports for the project file's tests: a small file tree with the native side's
// refusals ("File exists", links under `beneath`), projects, nodes and relationships, and a
// log of every call that reaches outside. Test support only.

import type { FileNode, Project, Relationship } from "@contract";
import type { ImportBundlePorts } from "./ports";

type Entry = { kind: "dir" } | { kind: "file"; bytes: Uint8Array } | { kind: "link"; to: string };

const normalise = (path: string) => "/" + path.split("/").filter((segment) => segment !== "" && segment !== ".").join("/");
const parentOf = (path: string) => path.slice(0, path.lastIndexOf("/")) || "/";

export interface FakeWorld {
  ports: ImportBundlePorts;
  tree: Map<string, Entry>;
  /** Every call that writes a file, makes a folder or sends a command, in order. */
  calls: Array<[string, ...unknown[]]>;
  alerts: string[];
  busy: boolean[];
  projects: Project[];
  nodes: FileNode[];
  relationships: Relationship[];
  currentProjectId: number | null;
  fileText(path: string): string;
}

export interface FakeOptions {
  /** The open dialog's answers, in order. */
  answers?: Array<string | string[] | null>;
  projectNames?: string[];
  files?: Record<string, string>;
  folders?: string[];
  links?: Record<string, string>;
  failCommand?: Partial<
    Record<"createProject" | "addNodes" | "updateNodeNotesTags" | "createRelationship" | "loadNodes" | "loadRelationships", string>
  >;
}

export function fakeWorld(options: FakeOptions = {}): FakeWorld {
  const tree = new Map<string, Entry>([["/", { kind: "dir" }]]);
  const answers = [...(options.answers ?? [])];
  const encoder = new TextEncoder();
  let nextId = 100;
  const addDir = (path: string) => {
    let at = "";
    for (const segment of normalise(path).split("/").slice(1)) {
      at += `/${segment}`;
      if (!tree.has(at)) tree.set(at, { kind: "dir" });
    }
  };
  for (const folder of options.folders ?? []) addDir(folder);
  for (const [path, text] of Object.entries(options.files ?? {})) {
    addDir(parentOf(path));
    tree.set(path, { kind: "file", bytes: encoder.encode(text) });
  }
  for (const [path, to] of Object.entries(options.links ?? {})) {
    addDir(parentOf(path));
    tree.set(path, { kind: "link", to });
  }

  const world: FakeWorld = {
    tree,
    calls: [],
    alerts: [],
    busy: [],
    projects: (options.projectNames ?? []).map((name) => ({ id: nextId++, name }) as Project),
    nodes: [],
    relationships: [],
    currentProjectId: null,
    fileText: (path) => {
      const entry = tree.get(path);
      if (entry?.kind !== "file") throw new Error(`no file at ${path}`);
      return new TextDecoder().decode(entry.bytes);
    },
    ports: undefined as unknown as ImportBundlePorts,
  };

  /** Refuses a path that is not strictly below the folder or that passes a link below it. */
  const checkBeneath = (path: string, beneath: string | undefined, what: string) => {
    if (beneath === undefined) return;
    if (!path.startsWith(`${beneath}/`) || path.split("/").includes("..")) throw `${what} ${path}: not beneath ${beneath}`;
    let at = beneath;
    for (const segment of path.slice(beneath.length + 1).split("/")) {
      at += `/${segment}`;
      if (tree.get(at)?.kind === "link") throw `${what} ${path}: a component is a symbolic link`;
    }
  };
  const failing = (name: keyof NonNullable<FakeOptions["failCommand"]>) => {
    const reason = options.failCommand?.[name];
    if (reason) throw reason;
  };

  world.ports = {
    openDialog: async (dialogOptions) => {
      world.calls.push(["openDialog", dialogOptions]);
      return answers.length > 0 ? answers.shift()! : null;
    },
    join: async (...parts) => normalise(parts.join("/")),
    readTextFile: async (path) => {
      const entry = tree.get(path);
      if (entry?.kind !== "file") throw `Failed to read ${path}: No such file or directory`;
      return new TextDecoder().decode(entry.bytes);
    },
    mkdir: async (path, { recursive, exclusive, beneath } = {}) => {
      world.calls.push(["mkdir", path, { recursive, exclusive, beneath }]);
      checkBeneath(path, beneath, "Failed to create directory");
      if (!tree.has(parentOf(path)) && !recursive) throw `Failed to create directory ${path}: No such file or directory`;
      const existing = tree.get(path);
      if (existing) {
        if (recursive && existing.kind === "dir") return null;
        throw `Failed to create directory ${path}: File exists`;
      }
      addDir(path);
      return null;
    },
    writeFile: async (path, bytes, { createNew, beneath }) => {
      world.calls.push(["writeFile", path, bytes.length]);
      checkBeneath(path, beneath, "Failed to write");
      if (tree.get(parentOf(path))?.kind !== "dir") throw `Failed to write ${path}: No such file or directory`;
      if (createNew && tree.has(path)) throw `Failed to write ${path}: File exists`;
      tree.set(path, { kind: "file", bytes: new Uint8Array(bytes) });
    },
    updateNodeNotesTags: async (args) => {
      world.calls.push(["updateNodeNotesTags", args]);
      failing("updateNodeNotesTags");
      const node = world.nodes.find((candidate) => candidate.id === args.id)!;
      Object.assign(node, "notes" in args ? { notes: args.notes } : {}, "tags" in args ? { tags: args.tags } : {});
      return { ...node };
    },
    projectNames: () => world.projects.map((project) => project.name),
    createProject: async (payload) => {
      world.calls.push(["createProject", payload]);
      failing("createProject");
      const project = { id: nextId++, name: payload.name, description: payload.description ?? null } as Project;
      world.projects.push(project);
      return project;
    },
    setCurrentProject: (id) => {
      world.currentProjectId = id;
    },
    updateProjectNotes: async (id, notes) => world.calls.push(["updateProjectNotes", id, notes]),
    updateViewport: async (id, viewport) => world.calls.push(["updateViewport", id, viewport]),
    showViewport: (id, viewport) => {
      world.calls.push(["showViewport", id, viewport]);
    },
    addNodes: async (projectId, inputs) => {
      world.calls.push(["addNodes", projectId, inputs]);
      failing("addNodes");
      const created = inputs.map(
        (input) => ({ id: nextId++, projectId, filePath: input.path, displayName: input.displayName ?? null, posX: input.posX, posY: input.posY, notes: null, tags: null }) as FileNode,
      );
      world.nodes.push(...created);
      return created;
    },
    replaceNode: (node) => {
      world.calls.push(["replaceNode", node.id]);
    },
    createRelationship: async (args) => {
      world.calls.push(["createRelationship", args]);
      failing("createRelationship");
      const relationship = { id: nextId++, ...args } as unknown as Relationship;
      world.relationships.push(relationship);
      return relationship;
    },
    loadNodes: async (projectId) => {
      world.calls.push(["loadNodes", projectId]);
      failing("loadNodes");
    },
    loadRelationships: async (projectId) => {
      world.calls.push(["loadRelationships", projectId]);
      failing("loadRelationships");
    },
    setImporting: (busy) => world.busy.push(busy),
    alert: (text) => world.alerts.push(text),
  };
  return world;
}
