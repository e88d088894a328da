// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { encodeStrip } from "./png/pngStrip";
import { inflate } from "./png/testInflate";
import { defaultWorkerCount, drawPng, prepareCapture, stripRuns, type CaptureWorker } from "./drawPng";
import type { CaptureScene } from "./scene";
import type { WorkerReply, WorkerRequest } from "./workerMessages";

const scene = (width: number, height: number): CaptureScene => ({
  width,
  height,
  scale: 1,
  originX: 0,
  originY: 0,
  opaque: false,
  layers: [],
});

const NO_TIMES = { parse: 0, build: 0, draw: 0, read: 0, encode: 0 };

interface FakeOptions {
  /** Fails the strip of this index. */
  failAt?: number;
  /** Answers each strip after this many milliseconds, later strips sooner. */
  delay?: (index: number) => number;
}

/** Workers that answer each strip with a strip of one grey level per row: row y holds y. */
function fakeWorkers({ failAt, delay = () => 0 }: FakeOptions = {}) {
  const started: FakeWorker[] = [];
  class FakeWorker implements CaptureWorker {
    onmessage: ((event: MessageEvent<WorkerReply>) => void) | null = null;
    onerror: ((event: ErrorEvent) => void) | null = null;
    scenes: number[] = [];
    strips: number[] = [];
    indices: number[] = [];
    terminated = false;
    private width = 0;

    postMessage(message: WorkerRequest): void {
      if (message.type === "scene") {
        this.scenes.push(message.capture);
        this.width = (JSON.parse(message.scene) as CaptureScene).width;
        return;
      }
      const { capture, strip } = message;
      this.strips.push(capture);
      this.indices.push(strip.index);
      setTimeout(() => {
        if (this.terminated) return;
        if (strip.index === failAt) {
          this.onmessage?.({ data: { type: "failed", capture, message: "the strip could not be drawn" } } as MessageEvent<WorkerReply>);
          return;
        }
        const pixels = new Uint8Array(this.width * strip.rows * 4).map((_, i) => strip.y + Math.floor(i / (this.width * 4)));
        const above = strip.y > 0 ? new Uint8Array(this.width * 4).fill(strip.y - 1) : null;
        const encoded = encodeStrip({ pixels, above, width: this.width, rows: strip.rows, channels: 4, last: strip.last });
        this.onmessage?.({ data: { type: "strip", capture, index: strip.index, ...encoded, times: NO_TIMES } } as MessageEvent<WorkerReply>);
      }, delay(strip.index));
    }

    terminate(): void {
      this.terminated = true;
    }
  }
  return {
    started,
    start: () => {
      const worker = new FakeWorker();
      started.push(worker);
      return worker;
    },
  };
}

/** The rows of a PNG file written by the encoder, each row's first byte after its filter. */
async function firstBytesOfRows(png: Uint8Array): Promise<number[]> {
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  const width = view.getUint32(16);
  const height = view.getUint32(20);
  const data: Uint8Array[] = [];
  for (let at = 8; at < png.length; ) {
    const length = view.getUint32(at);
    if (String.fromCharCode(...png.subarray(at + 4, at + 8)) === "IDAT") data.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const joined = new Uint8Array(data.reduce((n, part) => n + part.length, 0));
  data.reduce((offset, part) => (joined.set(part, offset), offset + part.length), 0);
  const rows = await inflate(joined, "deflate");
  const values: number[] = [];
  let value = 0;
  for (let y = 0; y < height; y++) {
    value = (value + rows[y * (width * 4 + 1) + 1]) & 255;
    values.push(value);
  }
  return values;
}

describe("drawPng", () => {
  afterEach(() => vi.useRealTimers());

  it("hands every strip out once and joins them in order, whatever order they come back in", async () => {
    // Rows per strip for a width of 2048 are 1024: 3 strips for 2500 rows.
    const workers = fakeWorkers({ delay: (index) => 30 - 10 * index });
    const png = await drawPng(scene(2048, 2500), { workers: 2, start: workers.start });
    expect(workers.started).toHaveLength(2);
    expect(workers.started.flatMap((worker) => worker.strips)).toHaveLength(3);
    const rows = await firstBytesOfRows(png);
    expect(rows).toHaveLength(2500);
    expect(rows.every((value, y) => value === (y & 255))).toBe(true);
    expect(workers.started.every((worker) => worker.terminated)).toBe(true);
  });

  it("gives each worker a run of neighbouring strips, and the last of the longest run once its own is done", async () => {
    // 1024 rows a strip: 8 strips for 8192 rows. The second worker is slow.
    const workers = fakeWorkers({ delay: (index) => (index >= 4 ? 40 : 1) });
    await drawPng(scene(2048, 8192), { workers: 2, start: workers.start });
    const [fast, slow] = workers.started.map((worker) => worker.indices);
    expect(fast.slice(0, 4)).toEqual([0, 1, 2, 3]);
    expect(fast.slice(4)).toEqual([...fast.slice(4)].sort((a, b) => b - a));
    expect(slow.slice(0, 2)).toEqual([4, 5]);
    expect([...fast, ...slow].sort((a, b) => a - b)).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
  });

  it.each([
    [7, 3, [[0, 1], [2, 3], [4, 5, 6]]],
    [2, 3, [[], [0], [1]]],
    [0, 2, [[], []]],
  ])("cuts %i strips into %i runs", (strips, runs, expected) => {
    expect(stripRuns(strips, runs)).toEqual(expected);
  });

  it("leaves one core to the page", () => {
    expect([1, 2, 8, 16].map((cores) => defaultWorkerCount(cores))).toEqual([1, 1, 7, 8]);
  });

  it("fails the whole picture when one strip fails, and stops every worker", async () => {
    const workers = fakeWorkers({ failAt: 1 });
    await expect(drawPng(scene(2048, 2500), { workers: 3, start: workers.start })).rejects.toThrow("the strip could not be drawn");
    expect(workers.started.every((worker) => worker.terminated)).toBe(true);
  });

  it("fails when a worker stops", async () => {
    const workers = fakeWorkers({ delay: () => 50 });
    const drawn = drawPng(scene(64, 64), { workers: 1, start: workers.start });
    workers.started[0].onerror?.({ message: "out of memory" } as ErrorEvent);
    await expect(drawn).rejects.toThrow("out of memory");
  });

  it("draws with the workers started ahead, ignoring what they drew to warm up", async () => {
    const workers = fakeWorkers();
    prepareCapture({ workers: 2, start: workers.start });
    prepareCapture({ workers: 2, start: workers.start });
    expect(workers.started).toHaveLength(2);
    const png = await drawPng(scene(64, 10), { workers: 2, start: workers.start });
    expect(workers.started).toHaveLength(2);
    expect(workers.started[0].scenes).toHaveLength(2);
    expect(await firstBytesOfRows(png)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
  });

  it("stops workers started ahead that were not used within a minute", () => {
    vi.useFakeTimers();
    const workers = fakeWorkers();
    prepareCapture({ workers: 2, start: workers.start });
    vi.advanceTimersByTime(59_000);
    expect(workers.started.some((worker) => worker.terminated)).toBe(false);
    vi.advanceTimersByTime(2_000);
    expect(workers.started.every((worker) => worker.terminated)).toBe(true);
  });
});
