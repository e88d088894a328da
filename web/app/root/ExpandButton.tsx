// The small floating button that unfolds a folded side panel. It holds no fold state. It
// floats over the map's edge, so it takes the panel colours of the theme: a white icon on
// translucent white would vanish over the light theme's white map.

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
        "absolute top-16 z-30 rounded-lg border border-border-color bg-bg-primary/90 p-2 text-text-primary shadow-lg " +
        "backdrop-blur hover:bg-bg-tertiary " +
        "dark:border-white/10 dark:bg-white/10 dark:text-[#f1f5f9] dark:hover:bg-white/20 " +
        "focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-cyan-400/60 " +
        (side === "left" ? "left-2" : "right-2")
      }
    >
      <Icon className="h-4 w-4" aria-hidden="true" />
    </button>
  );
}
