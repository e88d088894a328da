// The overlays laid over the stage: the loading state and the drop target. They only
// show; they never take a drop.

import { Spinner } from "../ui";

export function LoadingOverlay() {
  return (
    <div
      className="absolute inset-0 z-20 flex items-center justify-center gap-3 bg-bg-primary/60 text-sm text-text-primary backdrop-blur-sm"
      data-testid="canvas-loading"
    >
      <Spinner />
      <span>Loading project…</span>
    </div>
  );
}

export function DropOverlay() {
  return (
    <div
      className="pointer-events-none absolute inset-3 z-20 flex items-center justify-center rounded-xl border-2 border-dashed border-accent-cyan bg-accent-cyan/10 text-base font-medium text-text-primary"
      data-testid="canvas-drop-overlay"
    >
      Drop files here
    </div>
  );
}
