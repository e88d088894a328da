// The page's one way to the native side: own commands, plugin operations and native
// events. Stores and components call these functions; nothing else talks to the bridge.

export type Unlisten = () => void;

export type BridgeRequest =
  | { kind: "command"; name: string; args: Record<string, unknown>; keep?: boolean }
  | { kind: "plugin"; plugin: string; operation: string; args: Record<string, unknown> }
  | { kind: "release"; kept: string };

/**
 * A command's answer kept natively and never read by the page: the page names it for a
 * native write instead (a file export), so tens of megabytes never cross to the page.
 */
export interface KeptAnswer {
  kept: string;
  size: number;
}

/** How a whole-file write may touch its destination. */
export interface WriteFileOptions {
  /** Fails when the destination exists; nothing is ever replaced. */
  createNew?: boolean;
  /**
   * A folder the destination must lie strictly below, reached without passing a symbolic
   * link; the destination's own folder must exist.
   */
  beneath?: string;
}

export interface BridgeTransport {
  /** Resolves with the answer's JSON text, rejects with the error text. */
  request(message: BridgeRequest): Promise<string>;
  /**
   * Resolves with the answer parsed, rejects with the error text. Without it, the text
   * `request` answers is parsed.
   */
  requestValue?(message: BridgeRequest): Promise<unknown>;
  /**
   * Writes one chunk of raw bytes, without turning them into a JSON array. The first chunk
   * (no `write`) opens a write into a temporary file of its own beside the destination and,
   * unless it is the last, resolves with the write's id; every later chunk names that id,
   * starts at the bytes written so far and resolves with it again; the last chunk puts the
   * whole in the destination's place and resolves with "". Every chunk of a write carries
   * the same path and options.
   */
  writeChunk(
    path: string,
    offset: number,
    bytes: Uint8Array,
    last: boolean,
    options: WriteFileOptions,
    write?: string,
  ): Promise<string>;
}

type EventHandler = (payload: unknown) => void;

/** What the page's extension offers: each answer handed over is taken once, else null. */
interface SharedAnswers {
  take(token: string): string | null;
  takeBytes(token: string): ArrayBuffer | null;
  /** The answer parsed by the engine from the shared bytes, in an array of one. */
  takeParsed(token: string): [unknown] | null;
  /** Hands the bytes to the native side in shared memory; answers the token a write names them by. */
  give?(bytes: Uint8Array): string;
}

interface WebKitMessageHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, WebKitMessageHandler | undefined> };
    /** Given by the page's extension in the web process. */
    __corvantaShared?: SharedAnswers;
    /** Called by the native side for every emitted event. */
    __corvantaDispatch?: (name: string, payload: unknown) => void;
  }
}

const BRIDGE_HANDLER = "corvanta";
const BYTES_ENDPOINT = "/__bridge/write_file";

/** The largest file the page writes: 2 GiB, the largest it can hold. */
export const MAX_WRITE_FILE_BYTES = 2 * 1024 * 1024 * 1024;
// The native side receives each request body whole before it can stream it, so one chunk
// is what a write costs the main process in memory.
export const WRITE_CHUNK_BYTES = 8 * 1024 * 1024;
// A chunk from this size on is given to the native side in shared memory and its request
// carries only the token: as a request's body it would cross at about 100 MB/s.
const GIVEN_CHUNK_MIN_BYTES = 64 * 1024;

/** The token of the bytes given to the native side, or null where they go as the body. */
function givenChunk(bytes: Uint8Array): string | null {
  const give = window.__corvantaShared?.give;
  if (!give || bytes.length < GIVEN_CHUNK_MIN_BYTES) return null;
  try {
    return give(bytes);
  } catch (error) {
    console.warn("[bridge] the bytes go as the request's body:", error);
    return null;
  }
}

function errorText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

/**
 * A large answer is not the reply itself: it is handed over in shared memory and taken
 * from the page's extension by its token ({shared}), or left natively and named by the
 * path it streams from ({fetch}).
 */
function largeAnswer(reply: unknown, key: "shared" | "fetch"): string | null {
  if (typeof reply !== "object" || reply === null) return null;
  const value = (reply as Record<string, unknown>)[key];
  return typeof value === "string" ? value : null;
}

// The answer is sent to the page just before the reply that names it, so it is there at
// once; should it come late, it is looked for again for about five seconds.
const SHARED_ANSWER_TRIES = 1000;
const SHARED_ANSWER_PAUSE_MS = 5;

async function takeShared<T>(token: string, take: (token: string) => T | null): Promise<T> {
  for (let tries = 1; ; tries++) {
    const taken = take(token);
    if (taken !== null) return taken;
    if (tries === SHARED_ANSWER_TRIES) throw `The shared answer ${token} never arrived`;
    await new Promise((resolve) => setTimeout(resolve, SHARED_ANSWER_PAUSE_MS));
  }
}

function sharedAnswers(): SharedAnswers {
  const extension = window.__corvantaShared;
  if (!extension) throw "The page cannot take a shared answer: its extension is not loaded";
  return extension;
}

/** A large answer's text, handed over in shared memory. */
export const takeSharedText = (token: string) => takeShared(token, (t) => sharedAnswers().take(t));
/** A file's bytes, handed over in shared memory. */
export const takeSharedBytes = (token: string) => takeShared(token, (t) => sharedAnswers().takeBytes(t));
// A large answer's value: parsed from the shared bytes, with no copy of its text made first.
const takeSharedValue = async (token: string) => (await takeShared(token, (t) => sharedAnswers().takeParsed(t)))[0];

// Read as bytes, decoded while they arrive: tens of megabytes never cross the message bridge
// as one string.
async function fetchAnswer(path: string): Promise<string> {
  const response = await fetch(path);
  if (!response.ok) throw (await response.text()) || `Failed to read the answer at ${path}`;
  if (!response.body) return response.text();
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  const pieces: string[] = [];
  for (let read = await reader.read(); !read.done; read = await reader.read()) {
    pieces.push(decoder.decode(read.value, { stream: true }));
  }
  pieces.push(decoder.decode());
  return pieces.join("");
}

async function replyText(reply: unknown): Promise<string> {
  if (typeof reply === "string") return reply;
  const shared = largeAnswer(reply, "shared");
  if (shared !== null) return takeSharedText(shared);
  const fetched = largeAnswer(reply, "fetch");
  if (fetched !== null) return fetchAnswer(fetched);
  return JSON.stringify(reply ?? null);
}

const parsedAnswer = (text: string): unknown => (text === "" ? null : JSON.parse(text));

// A large answer handed over in shared memory is parsed from its bytes; any other, from its text.
async function replyValue(reply: unknown): Promise<unknown> {
  const shared = largeAnswer(reply, "shared");
  return shared !== null ? takeSharedValue(shared) : parsedAnswer(await replyText(reply));
}

/** Posts the message and reads the native side's reply with `read`; rejects with the error text. */
async function answered<T>(message: BridgeRequest, read: (reply: unknown) => Promise<T>): Promise<T> {
  const handler = window.webkit?.messageHandlers?.[BRIDGE_HANDLER];
  if (!handler) throw "The native bridge is not available";
  try {
    return await read(await handler.postMessage(JSON.stringify(message)));
  } catch (reason) {
    throw errorText(reason);
  }
}

const webkitTransport: BridgeTransport = {
  request: (message) => answered(message, replyText),
  requestValue: (message) => answered(message, replyValue),
  async writeChunk(path, offset, bytes, last, options, write) {
    // The length lets the native side tell a body it was handed short from an empty one.
    let query = `path=${encodeURIComponent(path)}&offset=${offset}&length=${bytes.length}`;
    if (write !== undefined) query += `&write=${encodeURIComponent(write)}`;
    if (last) query += "&last=1";
    if (options.createNew) query += "&createNew=1";
    if (options.beneath !== undefined) query += `&beneath=${encodeURIComponent(options.beneath)}`;
    const given = givenChunk(bytes);
    if (given !== null) query += `&shared=${encodeURIComponent(given)}`;
    const response = await fetch(`${BYTES_ENDPOINT}?${query}`, {
      method: "POST",
      body: given === null ? (bytes as Uint8Array<ArrayBuffer>) : null,
    });
    const answer = await response.text();
    if (!response.ok) throw answer || `Failed to write ${path}`;
    return answer;
  },
};

let transport: BridgeTransport = webkitTransport;

/** Replaces the transport (tests use an in-memory fake); null restores the native one. */
export function setBridgeTransport(next: BridgeTransport | null): void {
  transport = next ?? webkitTransport;
}

async function send<T>(message: BridgeRequest): Promise<T> {
  if (transport.requestValue) return (await transport.requestValue(message)) as T;
  return parsedAnswer(await transport.request(message)) as T;
}

/** Calls an own command; rejects with the command's error text. */
export function invokeCommand<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  return send<T>({ kind: "command", name, args });
}

/** Calls an own command and keeps its answer natively; it is held until written or released. */
export function keepCommandAnswer(name: string, args: Record<string, unknown> = {}): Promise<KeptAnswer> {
  return send<KeptAnswer>({ kind: "command", name, args, keep: true });
}

/** Lets a kept answer go; one already written or released is no longer there, which is fine. */
export async function releaseKeptAnswer(answer: KeptAnswer): Promise<void> {
  await send<null>({ kind: "release", kept: answer.kept });
}

/** Calls a plugin operation (checked against the window's capabilities natively). */
export function invokePlugin<T>(plugin: string, operation: string, args: Record<string, unknown> = {}): Promise<T> {
  return send<T>({ kind: "plugin", plugin, operation, args });
}

/** The same, answering the reply's JSON text unparsed (a large answer is then not copied). */
export function invokePluginText(plugin: string, operation: string, args: Record<string, unknown> = {}): Promise<string> {
  return transport.request({ kind: "plugin", plugin, operation, args });
}

const tooLarge = (path: string) =>
  `Failed to write ${path}: the file would be larger than the limit of ${MAX_WRITE_FILE_BYTES} bytes`;

/** The pieces cut to at most one chunk each. */
function* chunksOf(pieces: Iterable<Uint8Array>): Generator<Uint8Array> {
  for (const piece of pieces) {
    for (let start = 0; start < piece.length; start += WRITE_CHUNK_BYTES) yield piece.subarray(start, start + WRITE_CHUNK_BYTES);
  }
}

/**
 * Creates or replaces a file with the bytes of the pieces, one after another, sent one chunk
 * at a time, each after the last one is answered. Rejects with the failed chunk's error text
 * and sends nothing after it (the native side has dropped the unfinished write and left the
 * destination as it was), so a failed write never leaves a file that could pass for the
 * whole. An empty write still sends one chunk, which creates the empty file. The pieces are
 * read only as they are sent, so a file is never held whole when its pieces are made on the
 * way.
 */
export async function writeFilePieces(path: string, pieces: Iterable<Uint8Array>, options: WriteFileOptions = {}): Promise<void> {
  let offset = 0;
  let held: Uint8Array | null = null;
  // Every chunk after the first names the write the first one opened.
  let write: string | undefined;
  // One chunk is held back until the next is known, so that the last is sent as the last.
  for (const chunk of chunksOf(pieces)) {
    if (chunk.length === 0) continue;
    if (offset + (held?.length ?? 0) + chunk.length > MAX_WRITE_FILE_BYTES) throw tooLarge(path);
    if (held) {
      write = await transport.writeChunk(path, offset, held, false, options, write);
      offset += held.length;
    }
    held = chunk;
  }
  await transport.writeChunk(path, offset, held ?? new Uint8Array(0), true, options, write);
}

export async function writeFileBytes(path: string, bytes: Uint8Array, options: WriteFileOptions = {}): Promise<void> {
  if (bytes.length > MAX_WRITE_FILE_BYTES) throw tooLarge(path);
  await writeFilePieces(path, [bytes], options);
}

/** The UTF-8 bytes of the texts, in chunks of at most `size` bytes, each made as it is asked for. */
export function* utf8Chunks(texts: Iterable<string>, size = WRITE_CHUNK_BYTES): Generator<Uint8Array> {
  const encoder = new TextEncoder();
  const buffer = new Uint8Array(size);
  let used = 0;
  for (let text of texts) {
    while (text.length > 0) {
      const { read, written } = encoder.encodeInto(text, buffer.subarray(used));
      used += written;
      text = text.slice(read);
      // Full, or too full for the next character: a copy goes out and the buffer is reused.
      if (text.length > 0 || used === size) {
        yield buffer.slice(0, used);
        used = 0;
      }
    }
  }
  if (used > 0) yield buffer.slice(0, used);
}

/** Creates or replaces a file with the texts one after another, as UTF-8. */
export function writeTextPieces(path: string, texts: Iterable<string>, options: WriteFileOptions = {}): Promise<void> {
  return writeFilePieces(path, utf8Chunks(texts), options);
}

const listeners = new Map<string, Set<EventHandler>>();

/** Delivers a native event to every current listener of its name; nothing is queued. */
export function dispatchNativeEvent(name: string, payload: unknown): void {
  const handlers = listeners.get(name);
  if (!handlers) return;
  for (const handler of [...handlers]) {
    try {
      handler(payload);
    } catch (error) {
      console.error(`[bridge] listener of ${name} failed`, error);
    }
  }
}

if (typeof window !== "undefined") window.__corvantaDispatch = dispatchNativeEvent;

/**
 * Subscribes to a native event; the returned function unsubscribes. Every subscription is
 * counted natively on its own, so a quick unsubscribe and subscribe again (a component
 * that mounts twice) cannot silence the newer one.
 */
export async function listen<T>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  await invokePlugin("event", "listen", { event });
  const subscription: EventHandler = (payload) => handler(payload as T);
  let handlers = listeners.get(event);
  if (!handlers) listeners.set(event, (handlers = new Set()));
  handlers.add(subscription);
  let active = true;
  return () => {
    if (!active) return;
    active = false;
    const current = listeners.get(event);
    current?.delete(subscription);
    if (current?.size === 0) listeners.delete(event);
    void invokePlugin("event", "unlisten", { event }).catch(() => undefined);
  };
}
