// The kit's busy spinner. Decoration only: it is hidden from assistive technology.

import { cn } from "./cn";

export interface SpinnerProps {
  size?: "sm" | "md";
  className?: string;
}

export function Spinner({ size = "md", className }: SpinnerProps) {
  return (
    <span
      aria-hidden="true"
      className={cn(
        "inline-block animate-spin rounded-full border-2 border-accent-cyan border-t-transparent",
        size === "sm" ? "h-4 w-4" : "h-6 w-6",
        className,
      )}
    />
  );
}
