// One project in the sidebar: the button that opens it and the trigger of its context
// menu. It reports choices through its callbacks and never switches projects itself.

import { Clock, Ellipsis } from "lucide-react";
import { memo, type KeyboardEvent, type MouseEvent } from "react";
import { cn, focusRing } from "../../ui";
import type { Id, Project } from "../../app/types";
import { formatUpdatedAt } from "./formatUpdatedAt";
import { ProjectMenu, ProjectMenuContent, ProjectMenuItem, ProjectMenuSeparator, ProjectMenuTrigger } from "./ProjectMenu";

export interface ProjectItemProps {
  project: Project;
  current: boolean;
  onSelect(id: Id): void;
  onRename(project: Project): void;
  onDelete(project: Project): void;
}

const CURRENT =
  "border-accent-hover bg-accent-primary/10 text-text-primary shadow-[0_12px_30px_rgba(15,118,110,0.15)] " +
  "dark:border-[#38bdf8]/50 dark:bg-[#38bdf8]/10 dark:shadow-[0_10px_30px_rgba(56,189,248,0.15)]";
const OTHER =
  "border-border-color bg-bg-primary hover:border-accent-hover hover:bg-bg-tertiary " +
  "dark:border-white/10 dark:bg-white/5 dark:hover:border-white/20 dark:hover:bg-white/10";

/**
 * Opens the item's context menu at the centre of the control. The press itself stops here,
 * so opening the menu never selects the project.
 */
function openMenuAtControl(control: HTMLElement): void {
  const item = control.closest("[data-project-item]");
  if (!item) return;
  const box = control.getBoundingClientRect();
  item.dispatchEvent(
    new MouseEvent("contextmenu", {
      bubbles: true,
      cancelable: true,
      clientX: box.left + box.width / 2,
      clientY: box.top + box.height / 2,
    }),
  );
}

function ProjectActionsControl() {
  const onClick = (event: MouseEvent<HTMLSpanElement>) => {
    event.stopPropagation();
    event.preventDefault();
    openMenuAtControl(event.currentTarget);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLSpanElement>) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.stopPropagation();
    event.preventDefault();
    openMenuAtControl(event.currentTarget);
  };
  return (
    <span
      role="button"
      tabIndex={0}
      aria-label="Project actions"
      onClick={onClick}
      onKeyDown={onKeyDown}
      className={cn(
        "rounded p-1 text-text-secondary hover:bg-bg-tertiary hover:text-text-primary",
        "dark:text-[#94a3b8] dark:hover:bg-white/10 dark:hover:text-white",
        focusRing,
      )}
    >
      <Ellipsis className="h-4 w-4" aria-hidden="true" />
    </span>
  );
}

export const ProjectItem = memo(function ProjectItem({ project, current, onSelect, onRename, onDelete }: ProjectItemProps) {
  const description = project.description ?? "";
  return (
    <ProjectMenu>
      <ProjectMenuTrigger asChild>
        <button
          type="button"
          data-project-item=""
          aria-current={current ? "true" : undefined}
          onClick={() => onSelect(project.id)}
          className={cn("flex w-full flex-col items-stretch rounded-xl border p-3 text-left", focusRing, current ? CURRENT : OTHER)}
        >
          <span className="flex w-full items-center justify-between">
            <span className="flex min-w-0 items-center gap-2">
              <span className="h-2.5 w-2.5 shrink-0 rounded-full bg-accent-primary/80 dark:bg-[#38bdf8]/70" aria-hidden="true" />
              <span className="text-sm font-semibold dark:text-white">{project.name}</span>
            </span>
            <ProjectActionsControl />
          </span>
          {description !== "" ? (
            <span className="mt-1 max-h-10 overflow-hidden text-xs text-text-secondary dark:text-[#94a3b8]">{description}</span>
          ) : null}
          <span className="mt-2 flex items-center gap-2 text-[11px] text-text-secondary dark:text-[#64748b]">
            <Clock className="h-3 w-3" aria-hidden="true" />
            <span>Updated {formatUpdatedAt(project.updatedAt)}</span>
          </span>
        </button>
      </ProjectMenuTrigger>
      <ProjectMenuContent>
        <ProjectMenuItem onSelect={() => onSelect(project.id)}>Open</ProjectMenuItem>
        <ProjectMenuItem onSelect={() => onRename(project)}>Rename</ProjectMenuItem>
        <ProjectMenuSeparator />
        <ProjectMenuItem destructive onSelect={() => onDelete(project)}>
          Delete
        </ProjectMenuItem>
      </ProjectMenuContent>
    </ProjectMenu>
  );
});
