// The frame both view dialogs share: a transparent layer over the window with one panel,
// its heading and the line under it. A press anywhere outside the panel closes it; Escape
// never does. It holds no choices of its own.

import { useEffect, useId, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useLatest } from "../../ui";

export interface ViewDialogFrameProps {
  onOpenChange(open: boolean): void;
  title: string;
  description: string;
  testId: string;
  children: ReactNode;
}

/** Rendered only while its dialog is open: mounting it is opening. */
export function ViewDialogFrame({ onOpenChange, title, description, testId, children }: ViewDialogFrameProps) {
  const panel = useRef<HTMLDivElement>(null);
  const latest = useLatest({ onOpenChange });
  const titleId = useId();
  const descriptionId = useId();

  useEffect(() => {
    panel.current?.focus();
    // In the capture phase, so that nothing under the pointer can keep the press to itself.
    const onPress = (event: MouseEvent) => {
      if (panel.current && event.target instanceof Node && panel.current.contains(event.target)) return;
      latest.current.onOpenChange(false);
    };
    window.addEventListener("mousedown", onPress, true);
    return () => window.removeEventListener("mousedown", onPress, true);
  }, [latest]);

  return createPortal(
    <div className="fixed inset-0 z-50 flex items-center justify-center" data-testid={`${testId}-layer`}>
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={descriptionId}
        tabIndex={-1}
        data-testid={testId}
        className={
          "w-[420px] rounded-2xl border border-border-color bg-bg-primary p-6 text-text-primary outline-none " +
          "shadow-[0_30px_80px_rgba(17,24,39,0.12)] dark:shadow-[0_20px_60px_rgba(0,0,0,0.3)]"
        }
      >
        <h2 id={titleId} className="text-lg font-semibold text-text-primary">
          {title}
        </h2>
        <p id={descriptionId} className="mt-1 text-sm text-text-secondary">
          {description}
        </p>
        <div className="mt-5 flex flex-col gap-4">{children}</div>
      </div>
    </div>,
    document.body,
  );
}
