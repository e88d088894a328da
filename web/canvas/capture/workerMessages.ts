// What the page and the capture's drawing workers say to each other. Every message names
// its capture, so that answers about an earlier picture (a warm-up) are told apart.

import type { EncodedStrip } from "./png/pngStrip";
import type { Strip } from "./stripPlan";

export type WorkerRequest =
  /** The scene as JSON text, and the most rows a strip will have. */
  | { type: "scene"; capture: number; scene: string; maxRows: number }
  | { type: "strip"; capture: number; strip: Strip };

export type WorkerReply =
  | ({ type: "strip"; capture: number; index: number } & EncodedStrip)
  | { type: "failed"; capture: number; message: string };
