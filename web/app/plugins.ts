// Typed calls of the native plugin operations. The page calls these instead of building
// plugin requests by hand; the native side checks each one against the window's
// capabilities and path scopes and rejects with its error text.

import { invokePlugin, writeFileBytes, writeTextPieces, type KeptAnswer, type WriteFileOptions } from "./bridge";
import { encodeBase64 } from "../ui";
import { readFileBytes, readTextFile } from "./file_reads";

export type { WriteFileOptions } from "./bridge";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  defaultPath?: string;
  directory?: boolean;
  multiple?: boolean;
  filters?: DialogFilter[];
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export type MessageKind = "info" | "warning" | "error";

export type UserDirectory =
  | "Home"
  | "Download"
  | "Desktop"
  | "Document"
  | "Picture"
  | "Audio"
  | "Video"
  | "Public"
  | "Template"
  | "Cache"
  | "Config"
  | "Data"
  | "Temp";

export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
  isSymlink: boolean;
}

export interface MkdirOptions {
  /** Makes the missing folders above it too; existing folders are fine. */
  recursive?: boolean;
  /** Fails when anything exists at the path, with an error text holding "File exists". */
  exclusive?: boolean;
  /** A folder the path must lie strictly below, reached without passing a symbolic link. */
  beneath?: string;
}

export interface OpenFileOptions {
  read?: boolean;
  write?: boolean;
  append?: boolean;
  truncate?: boolean;
  create?: boolean;
  createNew?: boolean;
}

export const dialog = {
  /** A path, a list of paths (multiple), or null when cancelled. */
  open: <T extends string | string[] = string>(options: OpenDialogOptions = {}) =>
    invokePlugin<T | null>("dialog", "open", { ...options }),
  save: (options: SaveDialogOptions = {}) => invokePlugin<string | null>("dialog", "save", { ...options }),
  message: (message: string, options: { title?: string; kind?: MessageKind } = {}) =>
    invokePlugin<null>("dialog", "message", { message, ...options }),
  ask: (message: string, options: { title?: string } = {}) =>
    invokePlugin<boolean>("dialog", "ask", { message, ...options }),
  confirm: (message: string, options: { title?: string } = {}) =>
    invokePlugin<boolean>("dialog", "confirm", { message, ...options }),
};

export const path = {
  resolveDirectory: (directory: UserDirectory) => invokePlugin<string>("path", "resolve_directory", { directory }),
  downloadDir: () => invokePlugin<string>("path", "resolve_directory", { directory: "Download" }),
  homeDir: () => invokePlugin<string>("path", "resolve_directory", { directory: "Home" }),
  join: (...paths: string[]) => invokePlugin<string>("path", "join", { paths }),
  resolve: (...paths: string[]) => invokePlugin<string>("path", "resolve", { paths }),
  dirname: (p: string) => invokePlugin<string>("path", "dirname", { path: p }),
  basename: (p: string, ext?: string) => invokePlugin<string>("path", "basename", { path: p, ext }),
  extname: (p: string) => invokePlugin<string>("path", "extname", { path: p }),
  isAbsolute: (p: string) => invokePlugin<boolean>("path", "is_absolute", { path: p }),
  normalize: (p: string) => invokePlugin<string>("path", "normalize", { path: p }),
};

export const fs = {
  exists: (p: string) => invokePlugin<boolean>("fs", "exists", { path: p }),
  mkdir: (p: string, options: MkdirOptions = {}) =>
    invokePlugin<null>("fs", "mkdir", { path: p, ...options }),
  readDir: (p: string) => invokePlugin<DirEntry[]>("fs", "read_dir", { path: p }),
  /** Large files come in chunks, so a read costs about the file's size in memory. */
  readFile: (p: string) => readFileBytes(p),
  readTextFile: (p: string) => readTextFile(p),
  /** Yields the file's lines, without their line ends. */
  async *readTextFileLines(p: string): AsyncGenerator<string> {
    const rid = await invokePlugin<number>("fs", "read_text_file_lines", { path: p });
    while (true) {
      const line = await invokePlugin<string | null>("fs", "read_text_file_lines_next", { rid });
      if (line === null) return;
      yield line;
    }
  },
  /** Bytes travel as a request body, never as a JSON list of numbers. */
  writeFile: (p: string, bytes: Uint8Array, options: WriteFileOptions = {}) => writeFileBytes(p, bytes, options),
  /** The texts one after another as one UTF-8 file, through the bytes channel. */
  writeTextPieces: (p: string, texts: Iterable<string>, options: WriteFileOptions = {}) => writeTextPieces(p, texts, options),
  writeTextFile: (p: string, contents: string, options: { append?: boolean } = {}) =>
    invokePlugin<null>("fs", "write_text_file", { path: p, contents, ...options }),
  /**
   * Replaces the file with a kept JSON answer, written natively as two-space JSON: the text
   * JSON.stringify(answer, null, 2) gives. The answer is taken by the write, done or not.
   */
  writeKeptJson: (p: string, answer: KeptAnswer) => invokePlugin<null>("fs", "write_text_file", { path: p, kept: answer.kept }),
  /** Opens a file for later writes; close it with closeFile. */
  open: (p: string, options: OpenFileOptions = {}) => invokePlugin<number>("fs", "open", { path: p, ...options }),
  write: (rid: number, bytes: Uint8Array) => invokePlugin<number>("fs", "write", { rid, data: encodeBase64(bytes) }),
  closeFile: (rid: number) => invokePlugin<null>("resources", "close", { rid }),
};

export const opener = {
  openPath: (p: string) => invokePlugin<null>("opener", "open_path", { path: p }),
  openUrl: (url: string) => invokePlugin<null>("opener", "open_url", { url }),
  revealItemInDir: (p: string) => invokePlugin<null>("opener", "reveal_item_in_dir", { path: p }),
};

export const processControl = {
  exit: (code = 0) => invokePlugin<null>("process", "exit", { code }),
  restart: () => invokePlugin<null>("process", "restart"),
};

export const updater = {
  check: () => invokePlugin<unknown>("updater", "check"),
  download: () => invokePlugin<unknown>("updater", "download"),
  downloadAndInstall: () => invokePlugin<unknown>("updater", "download_and_install"),
  install: () => invokePlugin<unknown>("updater", "install"),
};

export const events = {
  emit: (event: string, payload: unknown = null) => invokePlugin<null>("event", "emit", { event, payload }),
  emitTo: (target: string, event: string, payload: unknown = null) =>
    invokePlugin<null>("event", "emit_to", { target, event, payload }),
};
