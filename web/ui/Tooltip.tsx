// The kit's tooltip parts, drawn in the layer above the page. Hints only: a tooltip never
// carries an action of its own.

import * as TooltipPrimitive from "@radix-ui/react-tooltip";
import { forwardRef, type ComponentPropsWithoutRef, type ElementRef } from "react";
import { cn } from "./cn";

export const TooltipProvider = TooltipPrimitive.Provider;
export const Tooltip = TooltipPrimitive.Root;
export const TooltipTrigger = TooltipPrimitive.Trigger;

export const TooltipContent = forwardRef<
  ElementRef<typeof TooltipPrimitive.Content>,
  ComponentPropsWithoutRef<typeof TooltipPrimitive.Content>
>(function TooltipContent(props, ref) {
  return (
    <TooltipPrimitive.Portal>
      <TooltipPanel ref={ref} {...props} />
    </TooltipPrimitive.Portal>
  );
});

// Made only while the tooltip shows: a hidden one does not work out its panel's classes.
const TooltipPanel = forwardRef<
  ElementRef<typeof TooltipPrimitive.Content>,
  ComponentPropsWithoutRef<typeof TooltipPrimitive.Content>
>(function TooltipPanel({ className, sideOffset = 6, ...props }, ref) {
  return (
    <TooltipPrimitive.Content
      ref={ref}
      sideOffset={sideOffset}
      className={cn(
        "z-50 overflow-hidden rounded-md border border-border-color bg-bg-primary px-3 py-1.5 text-xs text-text-primary shadow-lg",
        "dark:border-white/10 dark:bg-[#0f172a]/90 dark:text-[#f1f5f9]",
        className,
      )}
      {...props}
    />
  );
});
