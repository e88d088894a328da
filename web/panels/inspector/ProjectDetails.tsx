// The inspector's body for the current project when not exactly one node is shown: its
// name and description, its notes, and the switches of the two map views. The switches
// only call the root's toggles and show the flags they are given.

import type { RootActions } from "../../app/actions/rootActions";
import type { Id, Project } from "../../app/types";
import { Button, cn } from "../../ui";
import type { RegisterPendingSave } from "./delayedSave";
import { ProjectNotes } from "./ProjectNotes";

export type ViewToggles = Pick<RootActions, "toggleCritical" | "togglePrivilege">;

export interface ProjectDetailsProps {
  project: Project;
  criticalPathEnabled: boolean;
  privilegeShieldEnabled: boolean;
  actions: ViewToggles;
  onUpdateProjectNotes(projectId: Id, notes: string): Promise<unknown>;
  registerPendingSave: RegisterPendingSave;
}

const CARD = "rounded-xl border border-border-color bg-bg-primary p-3 dark:border-white/10 dark:bg-white/5";
const LABEL = "text-xs font-semibold uppercase tracking-wide text-text-secondary";

function ViewSwitch(props: {
  title: string;
  description: string;
  on: boolean;
  onLook: string;
  testId: string;
  onToggle(): void;
}) {
  return (
    <div className="flex items-center justify-between gap-3">
      <div className="min-w-0">
        <p className="text-sm font-medium text-text-primary">{props.title}</p>
        <p className="truncate text-xs text-text-secondary">{props.description}</p>
      </div>
      <Button
        size="sm"
        variant="outline"
        data-testid={props.testId}
        aria-pressed={props.on}
        onClick={props.onToggle}
        className={cn("shrink-0", props.on && props.onLook)}
      >
        {props.on ? "On" : "Off"}
      </Button>
    </div>
  );
}

const CRITICAL_ON =
  "border-transparent bg-[#ef4444] text-white shadow-[0_0_14px_rgba(239,68,68,0.6)] hover:bg-[#ef4444] " +
  "dark:border-transparent dark:bg-[#ef4444] dark:text-white dark:hover:bg-[#ef4444]";
const PRIVILEGE_ON =
  "border-transparent bg-[#f59e0b] text-[#0f172a] shadow-[0_0_14px_rgba(245,158,11,0.6)] hover:bg-[#f59e0b] " +
  "dark:border-transparent dark:bg-[#f59e0b] dark:text-[#0f172a] dark:hover:bg-[#f59e0b]";

export function ProjectDetails(props: ProjectDetailsProps) {
  const { project, actions } = props;
  return (
    <>
      <section className={CARD} data-testid="inspector-project">
        <p className={LABEL}>Project</p>
        <p className="mt-1 text-base font-semibold text-text-primary">{project.name}</p>
        {project.description ? (
          <>
            <p className={cn(LABEL, "mt-3")}>Description</p>
            <p className="mt-1 text-sm text-text-primary">{project.description}</p>
          </>
        ) : null}
      </section>
      <section className={cn(CARD, "space-y-3")}>
        <p className={LABEL}>Project Notes</p>
        <ProjectNotes
          key={project.id}
          projectId={project.id}
          storedNotes={project.notes}
          onUpdateProjectNotes={props.onUpdateProjectNotes}
          registerPendingSave={props.registerPendingSave}
        />
        <ViewSwitch
          title="Critical Path"
          description="Highlight nodes by connection score."
          on={props.criticalPathEnabled}
          onLook={CRITICAL_ON}
          testId="inspector-critical"
          onToggle={() => actions.toggleCritical.perform()}
        />
        <ViewSwitch
          title="Privilege Shield"
          description="Mark nodes with privileged/confidential paths."
          on={props.privilegeShieldEnabled}
          onLook={PRIVILEGE_ON}
          testId="inspector-privilege"
          onToggle={() => actions.togglePrivilege.perform()}
        />
      </section>
    </>
  );
}
