// The kit's modal dialog: overlay, panel and header. Always controlled through `open` and
// `onOpenChange`; it never keeps an open state of its own.

import * as DialogPrimitive from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { forwardRef, type ComponentPropsWithoutRef, type ElementRef, type ReactNode } from "react";
import { cn } from "./cn";
import { focusRing } from "./focusRing";

/** The modal dialog root, always used controlled through `open` and `onOpenChange`. */
export const Dialog = DialogPrimitive.Root;

export interface DialogContentProps {
  className?: string;
  children?: ReactNode;
}

/** Overlay and centred panel above the page; opens and closes without animation. */
export function DialogContent({ className, children }: DialogContentProps) {
  return (
    <DialogPrimitive.Portal>
      <DialogPrimitive.Overlay className="fixed inset-0 z-40 bg-black/60 backdrop-blur-[4px]" />
      <DialogPanel className={className}>{children}</DialogPanel>
    </DialogPrimitive.Portal>
  );
}

// Made only while the dialog is open: a closed dialog does not work out its panel's classes.
// The portal hands it the props and ref its presence watches the panel with.
const DialogPanel = forwardRef<
  ElementRef<typeof DialogPrimitive.Content>,
  ComponentPropsWithoutRef<typeof DialogPrimitive.Content>
>(function DialogPanel({ className, children, ...props }, ref) {
  return (
    <DialogPrimitive.Content
      ref={ref}
      {...props}
      aria-modal="true"
      // The Escape that closes the dialog is the dialog's alone: it goes on to no shortcut.
      onEscapeKeyDown={(event) => event.stopPropagation()}
      className={cn(
        "fixed left-1/2 top-1/2 z-50 w-[460px] max-w-[90vw] -translate-x-1/2 -translate-y-1/2",
        "rounded-2xl border border-border-color bg-bg-primary p-6 text-text-primary",
        "shadow-[0_30px_80px_rgba(17,24,39,0.12)]",
        "dark:border-white/10 dark:bg-[#0c1224]/95 dark:text-[#f8fafc] dark:shadow-[0_20px_60px_rgba(0,0,0,0.3)]",
        className,
      )}
    >
      {children}
      <DialogPrimitive.Close
        className={cn(
          "absolute right-3 top-3 rounded-md p-2 text-text-secondary hover:bg-bg-tertiary hover:text-text-primary",
          "dark:text-[#94a3b8] dark:hover:bg-white/5 dark:hover:text-white",
          focusRing,
        )}
      >
        <X className="h-4 w-4" aria-hidden="true" />
        <span className="sr-only">Close</span>
      </DialogPrimitive.Close>
    </DialogPrimitive.Content>
  );
});

export interface DialogHeaderProps {
  title: ReactNode;
  description?: ReactNode;
  className?: string;
}

/** The dialog's accessible title and, only when given, its description. */
export function DialogHeader({ title, description, className }: DialogHeaderProps) {
  return (
    <div className={cn("mb-4 flex flex-col gap-1.5", className)}>
      <DialogPrimitive.Title className="text-lg font-semibold text-text-primary dark:text-white">
        {title}
      </DialogPrimitive.Title>
      {description ? (
        <DialogPrimitive.Description className="text-sm text-text-secondary dark:text-[#94a3b8]">
          {description}
        </DialogPrimitive.Description>
      ) : null}
    </div>
  );
}
