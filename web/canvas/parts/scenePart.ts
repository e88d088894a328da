// What the map draws, as plain data: a node of the scene graph with its class, attributes
// and children. The map's layers render parts on screen; image captures hand the same
// parts to their drawing workers, so both draw the same thing. A part never carries a
// handler or anything else that cannot be copied to a worker.

export type ScenePartKind = "Group" | "Rect" | "Text" | "Label" | "Tag" | "Path" | "Arrow" | "Circle" | "GridLines";

export interface ScenePart {
  kind: ScenePartKind;
  /** Stable among its siblings; the screen's renderer uses it as the element key. */
  key: string;
  attrs: Readonly<Record<string, unknown>>;
  children?: readonly ScenePart[];
  /** Centred on its position once its own size is known (the label on an arrow). */
  centred?: boolean;
}
