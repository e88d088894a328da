// The styled parts of a project's context menu. What an item does is the caller's, and the
// menu never opens on its own. The panel is placed only once it knows where it was opened.

import * as ContextMenuPrimitive from "@radix-ui/react-context-menu";
import { createContext, useContext, useEffect, useState, type ReactNode } from "react";
import { cn } from "../../ui";

const MenuOpen = createContext(false);

export function ProjectMenu({ children }: { children: ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <ContextMenuPrimitive.Root onOpenChange={setOpen}>
      <MenuOpen.Provider value={open}>{children}</MenuOpen.Provider>
    </ContextMenuPrimitive.Root>
  );
}

export const ProjectMenuTrigger = ContextMenuPrimitive.Trigger;

/**
 * The trigger hands the point it was opened at to the placement in an effect, after the
 * render that opens the menu; a panel mounted in that render would be placed at the point
 * known before, the page's top-left corner on the first open. So the panel mounts one
 * effect later, when the point is known.
 */
function usePointKnown(open: boolean): boolean {
  const [known, setKnown] = useState(false);
  useEffect(() => setKnown(open), [open]);
  return open && known;
}

export function ProjectMenuContent({ children }: { children: ReactNode }) {
  const open = useContext(MenuOpen);
  const pointKnown = usePointKnown(open);
  if (!pointKnown) return null;
  return (
    <ContextMenuPrimitive.Portal>
      <ContextMenuPrimitive.Content
        className={cn(
          "z-50 min-w-[180px] rounded-md border border-border-color bg-bg-primary p-1 text-sm text-text-primary",
          "shadow-[0_20px_25px_-5px_rgba(0,0,0,0.1),0_8px_10px_-6px_rgba(0,0,0,0.1)] backdrop-blur-[8px]",
          "dark:border-white/10 dark:bg-[#0f172a]/95 dark:text-[#f1f5f9]",
        )}
      >
        {children}
      </ContextMenuPrimitive.Content>
    </ContextMenuPrimitive.Portal>
  );
}

export interface ProjectMenuItemProps {
  onSelect(): void;
  destructive?: boolean;
  children: ReactNode;
}

export function ProjectMenuItem({ onSelect, destructive = false, children }: ProjectMenuItemProps) {
  return (
    <ContextMenuPrimitive.Item
      onSelect={onSelect}
      className={cn(
        "flex cursor-pointer select-none items-center gap-2 rounded p-2 outline-none",
        "hover:bg-bg-tertiary data-[highlighted]:bg-bg-tertiary dark:hover:bg-white/10 dark:data-[highlighted]:bg-white/10",
        destructive &&
          "text-[#dc2626] hover:bg-[#fef2f2] data-[highlighted]:bg-[#fef2f2] " +
            "dark:text-[#fca5a5] dark:hover:bg-[#ef4444]/20 dark:data-[highlighted]:bg-[#ef4444]/20",
      )}
    >
      {children}
    </ContextMenuPrimitive.Item>
  );
}

export function ProjectMenuSeparator() {
  return <ContextMenuPrimitive.Separator className="my-1 h-px bg-border-color dark:bg-white/10" />;
}
