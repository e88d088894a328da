// The drawing worker of image captures: given a scene, it draws the strips it is asked
// for, encodes each as a piece of the PNG file and sends it back. Several run side by
// side, each on strips of its own. A strip is read back and encoded a few rows at a time,
// so that no copy of a whole strip's pixels is ever made. A strip's first row is encoded on
// its own, never against a row drawn by another strip: a row drawn twice may differ.

import { adler32Combine } from "./png/checksums";
import { encodeStrip, StripScratch } from "./png/pngStrip";
import { StripPainter } from "./stripPainter";
import type { StripPart } from "./stripParts";
import type { CaptureFrame, WorkerReply, WorkerRequest } from "./workerMessages";

/** About 2 MiB of pixels read back at a time. */
const PIECE_BYTES = 2 * 1024 * 1024;

/** The picture being drawn: its capture, its scene and the painter drawing it. */
let current: { capture: number; scene: CaptureFrame; painter: StripPainter } | null = null;
const scratch = new StripScratch();

function reply(message: WorkerReply, transfer: Transferable[] = []): void {
  (self as unknown as Worker).postMessage(message, transfer);
}

function joined(parts: readonly Uint8Array[]): Uint8Array {
  if (parts.length === 1) return parts[0];
  const all = new Uint8Array(parts.reduce((total, part) => total + part.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

self.onmessage = (event: MessageEvent<WorkerRequest>) => {
  const request = event.data;
  const { capture } = request;
  try {
    if (request.type === "scene") {
      current = null;
      const scene = JSON.parse(request.scene) as CaptureFrame;
      current = { capture, scene, painter: new StripPainter(scene, request.maxRows) };
      return;
    }
    if (current?.capture !== capture) throw new Error("no scene to draw");
    const { scene, painter } = current;
    const { strip } = request;
    const stride = scene.width * 4;
    const started = performance.now();
    const parts = JSON.parse(request.parts) as StripPart[];
    const parsed = performance.now();
    painter.paint(strip.y, strip.rows, parts);
    let read = 0;
    let encode = 0;
    const pieceRows = Math.max(1, Math.floor(PIECE_BYTES / stride));
    const chunks: Uint8Array[] = [];
    let adler = 1;
    let filteredLength = 0;
    for (let done = 0; done < strip.rows; done += pieceRows) {
      const rows = Math.min(pieceRows, strip.rows - done);
      // Later pieces are filtered against the row above them, drawn in this same strip.
      const y = strip.y + done;
      const reading = performance.now();
      const bytes = painter.read(done > 0 ? y - 1 : y, rows + (done > 0 ? 1 : 0));
      const encoding = performance.now();
      read += encoding - reading;
      const piece = encodeStrip(
        {
          pixels: done > 0 ? bytes.subarray(stride) : bytes,
          above: done > 0 ? bytes.subarray(0, stride) : null,
          width: scene.width,
          rows,
          channels: scene.opaque ? 3 : 4,
          last: strip.last && done + rows >= strip.rows,
        },
        scratch,
      );
      encode += performance.now() - encoding;
      chunks.push(piece.chunk);
      adler = adler32Combine(adler, piece.adler, piece.filteredLength);
      filteredLength += piece.filteredLength;
    }
    const chunk = joined(chunks);
    const times = { parse: parsed - started, ...painter.spent, read, encode };
    reply({ type: "strip", capture, index: strip.index, chunk, adler, filteredLength, times }, [chunk.buffer]);
  } catch (error) {
    reply({ type: "failed", capture, message: error instanceof Error ? error.message : String(error) });
  }
};
