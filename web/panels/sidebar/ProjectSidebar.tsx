// The left column: the project list, newest update first as given, with the current
// project marked, "New project" and the collapse button. A pure view: it shows the list it
// is given, reports choices through its callbacks and never reaches into a store.

import { FolderPlus, PanelLeftClose, PanelLeftOpen } from "lucide-react";
import { useState } from "react";
import { Button, cn, focusRing, Spinner, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from "../../ui";
import type { Id, Project } from "../../app/types";
import { WindowedProjectList } from "./WindowedProjectList";

export interface ProjectSidebarProps {
  projects: readonly Project[];
  currentId?: Id | null;
  collapsed: boolean;
  isLoading: boolean;
  onToggleCollapse(): void;
  onCreate(): void;
  onSelect(id: Id): void;
  onRename(project: Project): void;
  onDelete(project: Project): void;
  searchEmpty?: boolean;
}

function CollapseButton({ collapsed, onToggle }: { collapsed: boolean; onToggle(): void }) {
  const Icon = collapsed ? PanelLeftOpen : PanelLeftClose;
  return (
    <TooltipProvider delayDuration={0}>
      <Tooltip>
        <TooltipTrigger asChild>
          <button
            type="button"
            aria-label={collapsed ? "Expand project sidebar" : "Collapse project sidebar"}
            onClick={onToggle}
            className={cn(
              "rounded-lg border border-border-color bg-bg-tertiary p-2 text-text-secondary",
              "hover:bg-bg-primary hover:text-text-primary",
              "dark:border-white/10 dark:bg-white/5 dark:text-[#e2e8f0] dark:hover:bg-white/10",
              focusRing,
            )}
          >
            <Icon className="h-4 w-4" aria-hidden="true" />
          </button>
        </TooltipTrigger>
        <TooltipContent>{collapsed ? "Expand" : "Collapse"}</TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}

function ListBody({
  projects,
  currentId,
  isLoading,
  searchEmpty,
  onSelect,
  onRename,
  onDelete,
  scroller,
}: Pick<ProjectSidebarProps, "projects" | "currentId" | "isLoading" | "searchEmpty" | "onSelect" | "onRename" | "onDelete"> & {
  scroller: HTMLElement | null;
}) {
  // While the list reloads only the spinner shows, but the rows stay mounted out of sight,
  // in the same place in the tree: hiding them costs nothing, while making them again would
  // hold up the next frame.
  const empty = !isLoading && projects.length === 0;
  return (
    <>
      {isLoading ? (
        <div className="flex h-full items-center justify-center" data-testid="projects-loading">
          <Spinner size="md" />
        </div>
      ) : null}
      {empty ? (
        <div
          className={cn(
            "rounded-xl border border-border-color bg-bg-primary p-4 text-sm text-text-secondary",
            "dark:border-white/10 dark:bg-white/5 dark:text-[#94a3b8]",
          )}
        >
          {searchEmpty ? "No matches. Try a different search." : "No projects yet. Create one to start mapping."}
        </div>
      ) : null}
      {projects.length > 0 ? (
        <div hidden={isLoading || undefined}>
          <WindowedProjectList
            projects={projects}
            currentId={currentId}
            scroller={scroller}
            onSelect={onSelect}
            onRename={onRename}
            onDelete={onDelete}
          />
        </div>
      ) : null}
    </>
  );
}

export function ProjectSidebar({ collapsed, onToggleCollapse, onCreate, searchEmpty = false, ...list }: ProjectSidebarProps) {
  // State, not a ref: the list measures the scroller, and must render again once it exists.
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  return (
    <aside
      data-testid="project-sidebar"
      aria-hidden={collapsed ? true : undefined}
      // A folded column keeps its controls out of reach of the keyboard as well as the eye.
      {...(collapsed ? { inert: "" } : {})}
      className={cn(
        "flex h-full shrink-0 flex-col overflow-hidden bg-bg-secondary text-text-primary",
        "transition-all duration-300 ease-[cubic-bezier(0.4,0,0.2,1)]",
        "dark:bg-[#0a0f1e]/90 dark:text-[#f8fafc]",
        collapsed ? "w-0 min-w-0 border-0" : "w-[280px] rounded-2xl border border-border-color dark:border-white/10",
      )}
    >
      <div className="flex items-center justify-between p-3">
        <div className="flex items-center gap-2">
          <img src="/corvanta.svg" alt="Corvanta logo" className="h-10 w-10 rounded-xl shadow-sm" />
          <div>
            <div className="text-sm font-semibold dark:text-white">Projects</div>
            <div className="text-xs text-text-secondary dark:text-[#64748b]">Sorted by last update</div>
          </div>
        </div>
        <CollapseButton collapsed={collapsed} onToggle={onToggleCollapse} />
      </div>
      <div className="px-2 pb-3">
        <Button variant="primary" size="md" className="w-full gap-2" onClick={onCreate}>
          <FolderPlus className="h-4 w-4" aria-hidden="true" />
          New project
        </Button>
      </div>
      <div ref={setScroller} className="min-h-0 flex-1 overflow-y-auto px-2 pb-4">
        <ListBody searchEmpty={searchEmpty} scroller={scroller} {...list} />
      </div>
    </aside>
  );
}
