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
import { stripParts } from "./stripParts";
import { rowsPerStrip, stripPlan, type Strip } from "./stripPlan";
import { warmUpScene } from "./warmUpScene";
import type { CaptureFrame, StripTimes, WorkerReply, WorkerRequest } from "./workerMessages";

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

/**
 * A worker a core, less one: the page's own thread hands out strips and joins them, and the
 * window's process draws the busy overlay meanwhile; a worker more only takes turns with them.
 */
export function defaultWorkerCount(cores = navigator.hardwareConcurrency || 2): number {
  return Math.max(1, Math.min(8, cores - 1));
}

/**
 * Strip indices cut into one run of neighbours per worker, top to bottom: a worker that
 * draws neighbouring strips builds what reaches both of them once.
 */
export function stripRuns(strips: number, workers: number): number[][] {
  return Array.from({ length: workers }, (_, w) => {
    const first = Math.floor((w * strips) / workers);
    const end = Math.floor(((w + 1) * strips) / workers);
    return Array.from({ length: end - first }, (_, i) => first + i);
  });
}

const startWorker = (): CaptureWorker =>
  new Worker(new URL("./captureWorker.ts", import.meta.url), { type: "module" }) as unknown as CaptureWorker;

let nextCapture = 1;
let ready: { workers: CaptureWorker[]; stop: ReturnType<typeof setTimeout> } | null = null;

function stopAll(workers: readonly CaptureWorker[]): void {
  for (const worker of workers) worker.terminate();
}

/** Tells the workers the frame of `scene`; its strips will be tagged with `capture`. */
function sendScene(workers: readonly CaptureWorker[], capture: number, scene: CaptureScene): void {
  const { width, height, scale, originX, originY, opaque } = scene;
  const frame: CaptureFrame = { width, height, scale, originX, originY, opaque };
  const text = JSON.stringify(frame);
  for (const worker of workers) worker.postMessage({ type: "scene", capture, scene: text, maxRows: rowsPerStrip(scene.width) });
}

function sendStrip(worker: CaptureWorker, capture: number, scene: CaptureScene, strip: Strip): void {
  worker.postMessage({ type: "strip", capture, strip, parts: JSON.stringify(stripParts(scene, strip)) });
}

const PHASES = ["parse", "build", "draw", "read", "encode"] as const;

/** Where a capture's time went: per worker, the sum of its strips' phases, and the page's own share. */
class CaptureProfile {
  private readonly started = performance.now();
  private readonly workers: (StripTimes & { strips: number; last: number })[];
  handing = 0;

  constructor(workers: number) {
    this.workers = Array.from({ length: workers }, () => ({ parse: 0, build: 0, draw: 0, read: 0, encode: 0, strips: 0, last: 0 }));
  }

  strip(worker: number, times: StripTimes): void {
    const total = this.workers[worker];
    for (const phase of PHASES) total[phase] += times[phase];
    total.strips++;
    total.last = performance.now() - this.started;
  }

  log(width: number, height: number, joining: number): void {
    const ms = (value: number) => Math.round(value);
    console.log(
      `[capture] ${width}x${height} px, ${this.workers.length} workers: ${ms(performance.now() - this.started)} ms, ` +
        `handing out ${ms(this.handing)} ms, joining ${ms(joining)} ms`,
    );
    this.workers.forEach((total, w) => {
      const phases = PHASES.map((phase) => `${phase} ${ms(total[phase])}`).join(", ");
      console.log(`[capture] worker ${w}: ${total.strips} strips, ${phases} ms, done at ${ms(total.last)} ms`);
    });
  }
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
      for (const strip of stripPlan(scene.width, scene.height)) sendStrip(worker, capture, scene, strip);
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
  const runs = stripRuns(strips.length, pool.length);
  const workerOf = new Map(pool.map((worker, w) => [worker, w]));
  const profile = new CaptureProfile(pool.length);
  /** A worker's next strip: the next of its own run, or, its run done, the last of the longest other. */
  const nextStrip = (worker: CaptureWorker): number | undefined => {
    const own = runs[workerOf.get(worker)!];
    if (own.length) return own.shift();
    const longest = runs.reduce((a, b) => (b.length > a.length ? b : a));
    return longest.pop();
  };
  return new Promise((resolve, reject) => {
    let received = 0;
    let ended = false;
    const end = (failure?: Error) => {
      if (ended) return;
      ended = true;
      stopAll(pool);
      if (failure) return reject(failure);
      const joining = performance.now();
      const file = pngFile(scene.width, scene.height, channels, encoded);
      profile.log(scene.width, scene.height, performance.now() - joining);
      resolve(file);
    };
    const handOut = (worker: CaptureWorker) => {
      const index = nextStrip(worker);
      const handing = performance.now();
      if (index !== undefined) sendStrip(worker, capture, scene, strips[index]);
      profile.handing += performance.now() - handing;
    };
    sendScene(pool, capture, scene);
    for (const worker of pool) {
      worker.onmessage = ({ data }) => {
        if (ended || data.capture !== capture) return;
        if (data.type === "failed") return end(new Error(data.message));
        encoded[data.index] = { chunk: data.chunk, adler: data.adler, filteredLength: data.filteredLength };
        profile.strip(workerOf.get(worker)!, data.times);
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
