// Covers the window while an export or an import runs. It only shows the state it is
// given and never starts or ends the work.

import { Spinner } from "../../ui";

export function BusyOverlay({ exporting, importing }: { exporting: boolean; importing: boolean }) {
  if (!exporting && !importing) return null;
  const title = exporting ? "Processing export…" : "Importing project…";
  const detail = exporting ? "Please wait while we prepare your file." : "Please wait while we restore the project.";
  return (
    <div
      className="fixed inset-0 z-[60] flex items-center justify-center bg-black/60 backdrop-blur-[4px]"
      data-testid="busy-overlay"
      role="status"
    >
      <div className="glass-panel flex min-w-[240px] flex-col items-center gap-3 rounded-2xl px-6 py-5 text-center text-text-primary shadow-2xl">
        <Spinner />
        <div className="text-base font-semibold">{title}</div>
        <div className="text-sm text-text-secondary">{detail}</div>
      </div>
    </div>
  );
}
