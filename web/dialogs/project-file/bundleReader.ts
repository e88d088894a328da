// Reads a project file's text and checks every member the import uses before anything is
// written: the four lists, their items' types, and that each file content is standard
// base64. It throws the reason and never returns a bundle the import could stumble over
// half-way; the members the import ignores are not looked at.

import { isBase64 } from "./base64";

export const INVALID_EXPORT = "Invalid project export";

export interface ImportProject {
  name: string;
  description: string | null;
  notes: string | null;
  zoom: number | null;
  pan: { x: number; y: number } | null;
  gridVisible: boolean | null;
}

export interface ImportNode {
  id: number;
  posX: number;
  posY: number;
  displayName: string | null;
  notes: string | null;
  tags: string | null;
}

export interface ImportRelationship {
  sourceId: number;
  targetId: number;
  type: string | null;
  bidirectional: boolean | null;
  controlX: number | null;
  controlY: number | null;
  startDx: number | null;
  startDy: number | null;
  endDx: number | null;
  endDy: number | null;
}

export interface ImportFileEntry {
  nodeId: number | null;
  path: string | null;
  fileName: string | null;
  isDir: boolean | null;
  contentBase64: string | null;
}

export interface ImportBundle {
  project: ImportProject;
  nodes: ImportNode[];
  relationships: ImportRelationship[];
  files: ImportFileEntry[];
}

type Kind = "text" | "number" | "boolean";
type Record_ = Record<string, unknown>;

const fault = (where: string, what: string) => new Error(`${INVALID_EXPORT}: ${where} ${what}`);

function isRecord(value: unknown): value is Record_ {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function matches(value: unknown, kind: Kind): boolean {
  if (kind === "text") return typeof value === "string";
  if (kind === "number") return typeof value === "number" && Number.isFinite(value);
  return typeof value === "boolean";
}

const KIND_NAMES: Record<Kind, string> = { text: "a text", number: "a number", boolean: "true or false" };

/** The member, or null when it is absent or null; any other type is a fault. */
function optional<T>(record: Record_, key: string, kind: Kind, where: string): T | null {
  const value = record[key];
  if (value === undefined || value === null) return null;
  if (!matches(value, kind)) throw fault(`${where}.${key}`, `must be ${KIND_NAMES[kind]}`);
  return value as T;
}

function required<T>(record: Record_, key: string, kind: Kind, where: string): T {
  const value = optional<T>(record, key, kind, where);
  if (value === null) throw fault(`${where}.${key}`, `must be ${KIND_NAMES[kind]}`);
  return value;
}

function list(value: unknown, where: string): Record_[] {
  if (!Array.isArray(value)) throw fault(where, "must be a list");
  value.forEach((item, index) => {
    if (!isRecord(item)) throw fault(`${where}[${index}]`, "must be an object");
  });
  return value as Record_[];
}

function readProject(value: unknown): ImportProject {
  if (!isRecord(value)) throw fault("project", "must be an object");
  const where = "project";
  let pan: ImportProject["pan"] = null;
  const rawPan = value.pan;
  if (rawPan !== undefined && rawPan !== null) {
    if (!isRecord(rawPan)) throw fault("project.pan", "must be an object");
    pan = { x: required(rawPan, "x", "number", "project.pan"), y: required(rawPan, "y", "number", "project.pan") };
  }
  return {
    name: optional<string>(value, "name", "text", where) ?? "",
    description: optional(value, "description", "text", where),
    notes: optional(value, "notes", "text", where),
    zoom: optional(value, "zoom", "number", where),
    pan,
    gridVisible: optional(value, "gridVisible", "boolean", where),
  };
}

function readNode(node: Record_, index: number): ImportNode {
  const where = `nodes[${index}]`;
  return {
    id: required(node, "id", "number", where),
    posX: required(node, "posX", "number", where),
    posY: required(node, "posY", "number", where),
    displayName: optional(node, "displayName", "text", where),
    notes: optional(node, "notes", "text", where),
    tags: optional(node, "tags", "text", where),
  };
}

function readRelationship(relationship: Record_, index: number): ImportRelationship {
  const where = `relationships[${index}]`;
  const number = (key: string) => optional<number>(relationship, key, "number", where);
  return {
    sourceId: required(relationship, "sourceId", "number", where),
    targetId: required(relationship, "targetId", "number", where),
    type: optional(relationship, "type", "text", where),
    bidirectional: optional(relationship, "bidirectional", "boolean", where),
    controlX: number("controlX"),
    controlY: number("controlY"),
    startDx: number("startDx"),
    startDy: number("startDy"),
    endDx: number("endDx"),
    endDy: number("endDy"),
  };
}

function readFileEntry(entry: Record_, index: number): ImportFileEntry {
  const where = `files[${index}]`;
  const contentBase64 = optional<string>(entry, "contentBase64", "text", where);
  if (contentBase64 !== null && !isBase64(contentBase64)) throw fault(`${where}.contentBase64`, "is not valid base64");
  return {
    nodeId: optional(entry, "nodeId", "number", where),
    path: optional(entry, "path", "text", where),
    fileName: optional(entry, "fileName", "text", where),
    isDir: optional(entry, "isDir", "boolean", where),
    contentBase64,
  };
}

/** The bundle of a project file's text; throws the parser's error or the reason it is refused. */
export function readProjectBundle(text: string): ImportBundle {
  const parsed: unknown = JSON.parse(text);
  const root: Record_ = isRecord(parsed) ? parsed : {};
  // A member the export always writes that is absent, null, false, 0 or "" means this is
  // not a project file at all.
  if (!root.project || !root.nodes || !root.relationships || !root.files) throw new Error(INVALID_EXPORT);
  return {
    project: readProject(root.project),
    nodes: list(root.nodes, "nodes").map(readNode),
    relationships: list(root.relationships, "relationships").map(readRelationship),
    files: list(root.files, "files").map(readFileEntry),
  };
}
