// The drawing worker of image captures: given a scene, it draws the strips it is asked
// for, encodes each as a piece of the PNG file and sends it back. Several run side by
// side, each on strips of its own.

import { encodeStrip, StripScratch } from "./png/pngStrip";
import type { CaptureScene } from "./scene";
import { StripPainter } from "./stripPainter";
import type { WorkerReply, WorkerRequest } from "./workerMessages";

/** The picture being drawn: its capture, its scene and the painter drawing it. */
let current: { capture: number; scene: CaptureScene; painter: StripPainter } | null = null;
const scratch = new StripScratch();

function reply(message: WorkerReply, transfer: Transferable[] = []): void {
  (self as unknown as Worker).postMessage(message, transfer);
}

self.onmessage = (event: MessageEvent<WorkerRequest>) => {
  const request = event.data;
  const { capture } = request;
  try {
    if (request.type === "scene") {
      current = null;
      const scene = JSON.parse(request.scene) as CaptureScene;
      current = { capture, scene, painter: new StripPainter(scene, request.maxRows + 1) };
      return;
    }
    if (current?.capture !== capture) throw new Error("no scene to draw");
    const { scene, painter } = current;
    const { strip } = request;
    // One row more above the strip: its bytes are filtered against the row before them.
    const from = strip.y > 0 ? strip.y - 1 : 0;
    const pixels = painter.paint(from, strip.rows + (strip.y > 0 ? 1 : 0));
    const stride = scene.width * 4;
    const bytes = new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.byteLength);
    const encoded = encodeStrip(
      {
        pixels: strip.y > 0 ? bytes.subarray(stride) : bytes,
        above: strip.y > 0 ? bytes.subarray(0, stride) : null,
        width: scene.width,
        rows: strip.rows,
        channels: scene.opaque ? 3 : 4,
        last: strip.last,
      },
      scratch,
    );
    reply({ type: "strip", capture, index: strip.index, ...encoded }, [encoded.chunk.buffer]);
  } catch (error) {
    reply({ type: "failed", capture, message: error instanceof Error ? error.message : String(error) });
  }
};
