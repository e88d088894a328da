// Draws a capture's picture in drawing workers running side by side and joins their strips
// into one PNG file. The page only hands out strips and joins them: the drawing, the
// reading back and the encoding all happen in the workers. A failure anywhere fails the
// whole picture; nothing partly drawn is ever returned.
//
// Starting the workers and getting their code up to speed takes a while, so a capture that
// is about to be asked for (its options dialog is open) can have them started and warmed up
// on a small picture beforehand; unused, they are stopped again after a minute.

import { pngFile } from "./png/pngFile";
import type { EncodedStrip } from "./png/pngStrip";
import type { CaptureScene } from "./scene";
import { rowsPerStrip, stripPlan } from "./stripPlan";
import { warmUpScene } from "./warmUpScene";
import type { WorkerReply, WorkerRequest } from "./workerMessages";

/** What the capture needs of a worker: the page's Worker, or a stand-in in tests. */
export interface CaptureWorker {
  postMessage(message: WorkerRequest): void;
  onmessage: ((event: MessageEvent<WorkerReply>) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
  terminate(): void;
}

export interface DrawOptions {
  /** How many workers draw side by side. */
  workers?: number;
  start?: () => CaptureWorker;
}

const IDLE_MS = 60_000;

/** A worker a core: the page itself only hands out strips and joins them meanwhile. */
export function defaultWorkerCount(cores = navigator.hardwareConcurrency || 2): number {
  return Math.max(1, Math.min(8, cores));
}

const startWorker = (): CaptureWorker =>
  new Worker(new URL("./captureWorker.ts", import.meta.url), { type: "module" }) as unknown as CaptureWorker;

let nextCapture = 1;
let ready: { workers: CaptureWorker[]; stop: ReturnType<typeof setTimeout> } | null = null;

function stopAll(workers: readonly CaptureWorker[]): void {
  for (const worker of workers) worker.terminate();
}

/** Sends `scene` and its strips to the workers, in turns; strips are tagged with `capture`. */
function sendScene(workers: readonly CaptureWorker[], capture: number, scene: CaptureScene): void {
  const text = JSON.stringify(scene);
  for (const worker of workers) worker.postMessage({ type: "scene", capture, scene: text, maxRows: rowsPerStrip(scene.width) });
}

/**
 * Starts the workers of the next capture, unless they run already, and has each draw a small
 * picture so that their code is compiled before the real one arrives.
 */
export function prepareCapture({ workers = defaultWorkerCount(), start = startWorker }: DrawOptions = {}): void {
  if (typeof Worker === "undefined" && start === startWorker) return;
  if (ready) {
    clearTimeout(ready.stop);
  } else {
    const pool = Array.from({ length: workers }, start);
    const capture = nextCapture++;
    const scene = warmUpScene();
    sendScene(pool, capture, scene);
    for (const worker of pool) {
      // Warm-up pictures are thrown away; workers that fail while warming up are not kept.
      worker.onmessage = null;
      worker.onerror = () => discardReady(pool);
      for (const strip of stripPlan(scene.width, scene.height)) worker.postMessage({ type: "strip", capture, strip });
    }
    ready = { workers: pool, stop: 0 as unknown as ReturnType<typeof setTimeout> };
  }
  const pool = ready.workers;
  ready.stop = setTimeout(() => discardReady(pool), IDLE_MS);
}

function discardReady(pool: readonly CaptureWorker[]): void {
  if (!ready || ready.workers !== pool) return;
  clearTimeout(ready.stop);
  stopAll(ready.workers);
  ready = null;
}

/** The prepared workers, taken out of waiting, or none. */
function takeReady(): CaptureWorker[] | null {
  if (!ready) return null;
  clearTimeout(ready.stop);
  const { workers } = ready;
  ready = null;
  return workers;
}

export function drawPng(scene: CaptureScene, { workers = defaultWorkerCount(), start = startWorker }: DrawOptions = {}): Promise<Uint8Array> {
  const strips = stripPlan(scene.width, scene.height);
  const capture = nextCapture++;
  const channels = scene.opaque ? 3 : 4;
  const encoded: EncodedStrip[] = new Array(strips.length);
  const pool = takeReady() ?? Array.from({ length: Math.max(1, Math.min(workers, strips.length)) }, start);
  return new Promise((resolve, reject) => {
    let next = 0;
    let received = 0;
    let ended = false;
    const end = (failure?: Error) => {
      if (ended) return;
      ended = true;
      stopAll(pool);
      if (failure) reject(failure);
      else resolve(pngFile(scene.width, scene.height, channels, encoded));
    };
    const handOut = (worker: CaptureWorker) => {
      if (next < strips.length) worker.postMessage({ type: "strip", capture, strip: strips[next++] });
    };
    sendScene(pool, capture, scene);
    for (const worker of pool) {
      worker.onmessage = ({ data }) => {
        if (ended || data.capture !== capture) return;
        if (data.type === "failed") return end(new Error(data.message));
        encoded[data.index] = { chunk: data.chunk, adler: data.adler, filteredLength: data.filteredLength };
        received++;
        if (received === strips.length) end();
        else handOut(worker);
      };
      worker.onerror = (event) => end(new Error(event.message || "a drawing worker stopped"));
      // Two strips in hand, so that a worker never waits for its next one.
      handOut(worker);
      handOut(worker);
    }
  });
}
