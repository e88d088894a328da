// The map canvas as the root uses it: the view, its props and handle, the options of an
// image capture and the start of a capture's workers ahead of it. Its cards, layers and hooks stay inside; the plain map logic has its own
// face in ./model. Nothing in the canvas imports from the root but the command records.

export { CanvasView } from "./CanvasView";
export type { CanvasViewHandle, CanvasViewProps, ExportCanvasOptions, ExportCanvasResult } from "./canvasViewProps";
export { prepareCapture } from "./lazyCapture";
