// The kit's button in its three looks and sizes. A button of the kit never submits a form:
// its type is "button" unless the caller says otherwise.

import { forwardRef, type ButtonHTMLAttributes } from "react";
import { cn } from "./cn";
import { focusRing } from "./focusRing";

export type ButtonVariant = "primary" | "ghost" | "outline";
export type ButtonSize = "md" | "sm" | "icon";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
}

const VARIANTS: Record<ButtonVariant, string> = {
  primary:
    "border border-accent-hover bg-accent-primary text-white shadow-[0_10px_30px_rgba(13,148,136,0.25)] " +
    "hover:bg-accent-hover active:bg-accent-primary " +
    "dark:border-accent-cyan/40 dark:bg-accent-cyan/80 dark:text-white dark:shadow-accent-cyan/20 dark:hover:bg-accent-cyan/90",
  ghost:
    "border border-transparent bg-transparent text-text-primary hover:bg-bg-tertiary " +
    "dark:text-[#f1f5f9] dark:hover:bg-white/5",
  outline:
    "border border-border-color bg-bg-primary text-text-primary hover:bg-bg-tertiary " +
    "dark:border-white/10 dark:bg-white/5 dark:text-[#f1f5f9] dark:hover:border-white/20 dark:hover:bg-white/10",
};

const SIZES: Record<ButtonSize, string> = {
  sm: "h-9 px-3 text-sm",
  md: "h-10 px-4 text-sm",
  icon: "h-10 w-10 px-0",
};

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant = "primary", size = "md", className, type = "button", ...props },
  ref,
) {
  return (
    <button
      ref={ref}
      type={type}
      className={cn(
        "inline-flex items-center justify-center rounded-lg font-medium transition-all duration-150",
        "disabled:cursor-not-allowed disabled:opacity-60",
        focusRing,
        VARIANTS[variant],
        SIZES[size],
        className,
      )}
      {...props}
    />
  );
});
