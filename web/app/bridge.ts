// The page's one way to the native side: own commands, plugin operations and native
// events. Stores and components call these functions; nothing else talks to the bridge.

export type Unlisten = () => void;

export type BridgeRequest =
  | { kind: "command"; name: string; args: Record<string, unknown> }
  | { kind: "plugin"; plugin: string; operation: string; args: Record<string, unknown> };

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
   * Writes one chunk of raw bytes, without turning them into a JSON array: offset 0 starts a
   * new write into a temporary file beside the destination, a later offset appends and must
   * equal the bytes written so far, and the last chunk puts the whole in the destination's
   * place. Every chunk of a write carries the same options.
   */
  writeChunk(path: string, offset: number, bytes: Uint8Array, last: boolean, options: WriteFileOptions): Promise<void>;
}

type EventHandler = (payload: unknown) => void;

interface WebKitMessageHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, WebKitMessageHandler | undefined> };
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

function errorText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

const webkitTransport: BridgeTransport = {
  async request(message) {
    const handler = window.webkit?.messageHandlers?.[BRIDGE_HANDLER];
    if (!handler) throw "The native bridge is not available";
    try {
      const reply = await handler.postMessage(JSON.stringify(message));
      return typeof reply === "string" ? reply : JSON.stringify(reply ?? null);
    } catch (reason) {
      throw errorText(reason);
    }
  },
  async writeChunk(path, offset, bytes, last, options) {
    let query = `path=${encodeURIComponent(path)}&offset=${offset}`;
    if (last) query += "&last=1";
    if (options.createNew) query += "&createNew=1";
    if (options.beneath !== undefined) query += `&beneath=${encodeURIComponent(options.beneath)}`;
    const response = await fetch(`${BYTES_ENDPOINT}?${query}`, {
      method: "POST",
      body: bytes as Uint8Array<ArrayBuffer>,
    });
    if (!response.ok) throw (await response.text()) || `Failed to write ${path}`;
  },
};

let transport: BridgeTransport = webkitTransport;

/** Replaces the transport (tests use an in-memory fake); null restores the native one. */
export function setBridgeTransport(next: BridgeTransport | null): void {
  transport = next ?? webkitTransport;
}

async function send<T>(message: BridgeRequest): Promise<T> {
  const text = await transport.request(message);
  return (text === "" ? null : JSON.parse(text)) as T;
}

/** Calls an own command; rejects with the command's error text. */
export function invokeCommand<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  return send<T>({ kind: "command", name, args });
}

/** Calls a plugin operation (checked against the window's capabilities natively). */
export function invokePlugin<T>(plugin: string, operation: string, args: Record<string, unknown> = {}): Promise<T> {
  return send<T>({ kind: "plugin", plugin, operation, args });
}

/**
 * Creates or replaces a file with the bytes, sent one chunk at a time, each after the last
 * one is answered. Rejects with the failed chunk's error text and sends nothing after it
 * (the native side has dropped the unfinished write and left the destination as it was), so
 * a failed write never leaves a file that could pass for the whole. An empty write still
 * sends one chunk, which creates the empty file.
 */
export async function writeFileBytes(path: string, bytes: Uint8Array, options: WriteFileOptions = {}): Promise<void> {
  if (bytes.length > MAX_WRITE_FILE_BYTES) {
    throw `Failed to write ${path}: the file would be larger than the limit of ${MAX_WRITE_FILE_BYTES} bytes`;
  }
  let offset = 0;
  do {
    const end = Math.min(offset + WRITE_CHUNK_BYTES, bytes.length);
    await transport.writeChunk(path, offset, bytes.subarray(offset, end), end === bytes.length, options);
    offset = end;
  } while (offset < bytes.length);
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
