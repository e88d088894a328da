// What the project file's save and import reach outside themselves, as two small objects
// the root fills with the platform calls and the stores, and tests fill with fakes. Types
// only: nothing here calls anything.

import type { CommandArgs, FileNode, Id, Project, Relationship } from "@contract";
import type { KeptAnswer } from "../../app/bridge";
import type { AddNodeInput, ProjectPayload, RelationshipArgs } from "../../app/types";
import type { Viewport } from "../../canvas/model";

export interface FileFilter {
  name: string;
  extensions: string[];
}

/** The bundle command's answer, kept natively until it is written or released. */
export type KeptBundle = KeptAnswer;

export interface SaveBundlePorts {
  currentProject(): Project | null;
  /** Runs the bundle command; its answer stays native, never read by the page. */
  keepProjectBundle(args: CommandArgs["export_project_bundle"]): Promise<KeptBundle>;
  downloadDir(): Promise<string>;
  join(...paths: string[]): Promise<string>;
  saveDialog(options: { defaultPath: string; filters: FileFilter[] }): Promise<string | null>;
  /** Writes the kept bundle as the file's two-space JSON; the write takes it, done or not. */
  writeKeptBundle(path: string, bundle: KeptBundle): Promise<unknown>;
  /** Lets a kept bundle that will not be written go. */
  releaseKeptBundle(bundle: KeptBundle): Promise<unknown>;
  setProcessing(processing: boolean): void;
  closeDialog(): void;
  nextFrame(): Promise<void>;
  alert(text: string): void;
}

export interface ImportBundlePorts {
  openDialog(options: {
    filters?: FileFilter[];
    directory?: boolean;
    multiple: false;
    title?: string;
  }): Promise<string | string[] | null>;
  join(...paths: string[]): Promise<string>;
  readTextFile(path: string): Promise<string>;
  mkdir(path: string, options: { recursive?: boolean; exclusive?: boolean; beneath?: string }): Promise<unknown>;
  writeFile(path: string, bytes: Uint8Array, options: { createNew: boolean; beneath: string }): Promise<unknown>;
  updateNodeNotesTags(args: CommandArgs["update_node_notes_tags"]): Promise<FileNode>;
  projectNames(): string[];
  createProject(payload: ProjectPayload): Promise<Project>;
  setCurrentProject(id: Id): void;
  updateProjectNotes(id: Id, notes: string): Promise<unknown>;
  updateViewport(id: Id, viewport: Viewport): Promise<unknown>;
  /** Shows the viewport on the map while that project is still the current one. */
  showViewport(id: Id, viewport: Viewport): void;
  /** Stores the nodes and answers them in input order; the map shows them from `loadNodes`. */
  addNodes(projectId: Id, inputs: AddNodeInput[]): Promise<FileNode[]>;
  replaceNode(node: FileNode): void;
  createRelationship(args: RelationshipArgs): Promise<Relationship>;
  loadNodes(projectId: Id): Promise<unknown>;
  loadRelationships(projectId: Id): Promise<unknown>;
  setImporting(importing: boolean): void;
  alert(text: string): void;
}
