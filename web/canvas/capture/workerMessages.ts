// What the page and the capture's drawing workers say to each other. Every message names
// its capture, so that answers about an earlier picture (a warm-up) are told apart. A
// worker is told the picture's frame once, and with each strip the parts that reach it.

import type { EncodedStrip } from "./png/pngStrip";
import type { CaptureScene } from "./scene";
import type { Strip } from "./stripPlan";

/** The picture without its parts. */
export type CaptureFrame = Omit<CaptureScene, "layers">;

export type WorkerRequest =
  /** The frame as JSON text, and the most rows a strip will have. */
  | { type: "scene"; capture: number; scene: string; maxRows: number }
  /** The strip and, as JSON text, the parts that reach it (a list of `StripPart`). */
  | { type: "strip"; capture: number; strip: Strip; parts: string };

export type WorkerReply =
  | ({ type: "strip"; capture: number; index: number } & EncodedStrip)
  | { type: "failed"; capture: number; message: string };
