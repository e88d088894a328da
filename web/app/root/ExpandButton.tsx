// The small floating button that unfolds a folded side panel. It holds no fold state.

import { PanelLeftOpen, PanelRightOpen } from "lucide-react";

export function ExpandButton({ side, onClick }: { side: "left" | "right"; onClick(): void }) {
  const Icon = side === "left" ? PanelLeftOpen : PanelRightOpen;
  const label = side === "left" ? "Expand project sidebar" : "Expand inspector";
  return (
    <button
      type="button"
      aria-label={label}
      data-testid={side === "left" ? "expand-sidebar" : "expand-inspector"}
      onClick={onClick}
      className={
        "absolute top-16 z-30 rounded-lg border border-white/10 bg-white/10 p-2 text-[#f1f5f9] shadow-lg backdrop-blur " +
        "hover:bg-white/20 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-cyan-400/60 " +
        (side === "left" ? "left-2" : "right-2")
      }
    >
      <Icon className="h-4 w-4" aria-hidden="true" />
    </button>
  );
}
