// Before the page renders: every file drag over the window is logged and kept from the
// browser's default handling, which would open the file in the web view. It never handles
// the drop itself.

function logDrag(event: DragEvent) {
  const transfer = event.dataTransfer;
  console.debug(`[drag] ${event.type}`, {
    types: transfer ? Array.from(transfer.types) : [],
    files: transfer?.files?.length ?? 0,
  });
  event.preventDefault();
}

export function installDragLogging(): void {
  for (const type of ["dragenter", "dragover", "drop"] as const) window.addEventListener(type, logDrag, true);
}
