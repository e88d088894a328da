// The panel at the right of the map: the one selected node in detail, or else the current
// project with its notes and view switches. It holds only its own editing state, folds and
// timers; it reaches the stores and the commands only through the handlers it is given.

import { PanelRightClose, PanelRightOpen } from "lucide-react";
import { useCallback, useState } from "react";
import type { FileNode, Id, Project, Relationship } from "../../app/types";
import { cn } from "../../ui";
import type { RegisterPendingSave } from "./delayedSave";
import { INITIAL_SECTIONS, NodeDetails, type SectionFlags, type SectionName } from "./NodeDetails";
import { ProjectDetails, type ViewToggles } from "./ProjectDetails";

export interface InspectorPanelProps {
  collapsed: boolean;
  onToggle(): void;
  /** The selected nodes, in the node list's order. */
  selectedNodes: readonly FileNode[];
  relationships: readonly Relationship[];
  allNodes: readonly FileNode[];
  project: Project | null;
  onRenameNode(node: FileNode, name: string): void;
  onOpenFile(node: FileNode): void;
  onRevealFile(node: FileNode): void;
  /** Ends the relationship highlight, then makes this node the whole selection. */
  onSelectNode(id: Id): void;
  /** Saves both texts of the node; rejects when the save failed. */
  onUpdateNotesTags(node: FileNode, notes: string, tags: string): Promise<unknown>;
  /** Saves the notes of that project, the one they were typed in; rejects when the save failed. */
  onUpdateProjectNotes(projectId: Id, notes: string): Promise<unknown>;
  criticalPathEnabled: boolean;
  privilegeShieldEnabled: boolean;
  /** The root's toggles of the two map views. */
  actions: ViewToggles;
  highlightActive: boolean;
  onToggleHighlight(): void;
  /** Where the panel's delayed saves wait, so that they are written before the window goes away. */
  registerPendingSave: RegisterPendingSave;
}

function subtitle(count: number): string {
  if (count === 1) return "Node details";
  if (count > 1) return `${count} selected`;
  return "";
}

export function InspectorPanel(props: InspectorPanelProps) {
  const { collapsed, onToggle, selectedNodes, project } = props;
  const [sections, setSections] = useState<SectionFlags>(INITIAL_SECTIONS);
  const toggleSection = useCallback(
    (name: SectionName) => setSections((flags) => ({ ...flags, [name]: !flags[name] })),
    [],
  );
  const shown = selectedNodes.length === 1 ? selectedNodes[0] : null;
  const FoldIcon = collapsed ? PanelRightOpen : PanelRightClose;

  return (
    <aside
      data-testid="inspector"
      className={cn(
        "flex h-full shrink-0 flex-col overflow-hidden rounded-2xl transition-[width] duration-300",
        "bg-bg-secondary dark:bg-[#0a0f1e]/90",
        collapsed ? "w-0 border-0" : "w-[360px] border border-border-color",
      )}
    >
      <header className="flex h-14 shrink-0 items-center justify-between px-4">
        <div className="min-w-0">
          <h2 className="text-sm font-semibold text-text-primary">Inspector</h2>
          <p data-testid="inspector-subtitle" className="text-xs text-text-secondary">
            {subtitle(selectedNodes.length)}
          </p>
        </div>
        <button
          type="button"
          aria-label={collapsed ? "Expand inspector" : "Collapse inspector"}
          onClick={onToggle}
          className="rounded-md p-2 text-text-secondary hover:bg-bg-tertiary hover:text-text-primary dark:hover:bg-white/10"
        >
          <FoldIcon className="h-4 w-4" aria-hidden="true" />
        </button>
      </header>
      <div className="h-[calc(100%-56px)] w-[360px] space-y-3 overflow-y-auto px-4 pb-4">
        {shown ? (
          <NodeDetails
            key={shown.id}
            node={shown}
            relationships={props.relationships}
            allNodes={props.allNodes}
            sections={sections}
            onToggleSection={toggleSection}
            highlightActive={props.highlightActive}
            onToggleHighlight={props.onToggleHighlight}
            onRenameNode={props.onRenameNode}
            onOpenFile={props.onOpenFile}
            onRevealFile={props.onRevealFile}
            onSelectNode={props.onSelectNode}
            onUpdateNotesTags={props.onUpdateNotesTags}
            registerPendingSave={props.registerPendingSave}
          />
        ) : (
          <>
            <section
              data-testid="inspector-selection"
              className="rounded-xl border border-border-color bg-bg-primary p-3 dark:border-white/10 dark:bg-white/5"
            >
              <p className="text-sm font-medium text-text-primary">{selectedNodes.length} nodes selected</p>
              <p className="text-xs text-text-secondary">Common metadata only.</p>
            </section>
            {project ? (
              <ProjectDetails
                project={project}
                criticalPathEnabled={props.criticalPathEnabled}
                privilegeShieldEnabled={props.privilegeShieldEnabled}
                actions={props.actions}
                onUpdateProjectNotes={props.onUpdateProjectNotes}
                registerPendingSave={props.registerPendingSave}
              />
            ) : null}
          </>
        )}
      </div>
    </aside>
  );
}
