// The kit's single-line and multi-line text fields. Looks only: they add no behaviour to
// the native fields.

import { forwardRef, type InputHTMLAttributes, type TextareaHTMLAttributes } from "react";
import { cn } from "./cn";

const FIELD =
  "w-full rounded-md border border-border-color bg-bg-primary px-3 text-sm text-text-primary " +
  "placeholder:text-text-secondary outline-none " +
  "focus-visible:border-accent-primary focus-visible:outline-2 focus-visible:outline-solid focus-visible:outline-offset-0 " +
  "focus-visible:outline-accent-primary " +
  "dark:border-white/10 dark:bg-white/5 dark:text-[#f1f5f9] dark:placeholder:text-[#64748b] " +
  "dark:focus-visible:outline-accent-cyan/60";

export const Input = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function Input(
  { className, ...props },
  ref,
) {
  return <input ref={ref} className={cn("flex h-10", FIELD, className)} {...props} />;
});

/** Looks like Input but grows with its `rows`. */
export const Textarea = forwardRef<HTMLTextAreaElement, TextareaHTMLAttributes<HTMLTextAreaElement>>(
  function Textarea({ className, ...props }, ref) {
    return <textarea ref={ref} className={cn(FIELD, "py-2", className)} {...props} />;
  },
);
