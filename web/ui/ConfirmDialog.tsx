// The question asked before an action. It never closes on a failed action and never runs
// the action twice for a double press.

import { useRef, useState } from "react";
import { Button } from "./Button";
import { Dialog, DialogContent, DialogHeader } from "./Dialog";

export interface ConfirmDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: string;
  description: string;
  onConfirm: () => Promise<unknown>;
  confirmText?: string;
  cancelText?: string;
  variant?: "default" | "destructive";
}

const DESTRUCTIVE = "bg-[#dc2626] text-white hover:bg-[#b91c1c] dark:bg-[#dc2626] dark:text-white dark:hover:bg-[#b91c1c]";

/**
 * Asks before an action. The confirm button stays busy until `onConfirm` settles; the dialog
 * closes only when it succeeded (reporting a failure is the caller's job).
 */
export function ConfirmDialog({
  open,
  onOpenChange,
  title,
  description,
  onConfirm,
  confirmText = "Confirm",
  cancelText = "Cancel",
  variant = "default",
}: ConfirmDialogProps) {
  const [busy, setBusy] = useState(false);
  // Guards against a second press before the disabled state has rendered.
  const running = useRef(false);

  const confirm = async () => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await onConfirm();
      onOpenChange(false);
    } catch {
      // Stays open; the caller's onConfirm has reported the failure.
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader title={title} description={description} />
        <div className="mt-2 flex justify-end gap-2">
          <Button variant="ghost" onClick={() => onOpenChange(false)}>
            {cancelText}
          </Button>
          <Button
            variant="primary"
            disabled={busy}
            onClick={() => void confirm()}
            className={variant === "destructive" ? DESTRUCTIVE : undefined}
          >
            {busy ? "Processing..." : confirmText}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
