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

/** Where a strip's time went in its worker, in milliseconds. */
export interface StripTimes {
  /** Reading the request's parts. */
  parse: number;
  /** Making the scene-graph nodes of parts new to this strip. */
  build: number;
  draw: number;
  read: number;
  encode: number;
}

export type WorkerReply =
  | ({ type: "strip"; capture: number; index: number; times: StripTimes } & EncodedStrip)
  | { type: "failed"; capture: number; message: string };
