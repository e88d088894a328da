// The inspector as the root shows it: the selected cards in list order, their
// relationships, the current project, the view switches and the delayed saves, which are
// registered so that quitting writes them first. It holds no state of its own.

import { useMemo } from "react";
import { InspectorPanel } from "../../panels";
import type { RootActions } from "../actions/rootActions";
import { useDialogStore } from "../stores/dialogStore";
import { useNodeStore } from "../stores/nodeStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { projectFlag, useViewStore } from "../stores/viewStore";
import type { FileNode, Id, Project } from "../types";
import { saveNodeNotesTags, saveProjectNotes } from "./inspectorSaves";
import { registerPendingSave } from "./pendingSaves";

interface InspectorColumnProps {
  actions: RootActions;
  project: Project | null;
  onRenameNode(node: FileNode, name: string): void;
  onOpenNode(node: FileNode): void;
  onRevealNode(node: FileNode): void;
}

function selectOnly(id: Id) {
  const view = useViewStore.getState();
  view.setHighlightActive(false);
  view.setSelectedNodeIds(new Set([id]));
}

function toggleHighlight() {
  const view = useViewStore.getState();
  if (view.selectedNodeIds.size > 0) view.setHighlightActive(!view.highlightActive);
}

export function InspectorColumn({ actions, project, onRenameNode, onOpenNode, onRevealNode }: InspectorColumnProps) {
  const nodes = useNodeStore((state) => state.nodes);
  const relationships = useRelationshipStore((state) => state.relationships);
  const selectedIds = useViewStore((state) => state.selectedNodeIds);
  const highlightActive = useViewStore((state) => state.highlightActive);
  const projectId = project?.id ?? null;
  const critical = useViewStore((state) => projectFlag(state.criticalPathByProject, projectId));
  const shield = useViewStore((state) => projectFlag(state.privilegeShieldByProject, projectId));
  const collapsed = useDialogStore((state) => state.inspectorCollapsed);
  const selectedNodes = useMemo(() => nodes.filter((node) => selectedIds.has(node.id)), [nodes, selectedIds]);
  return (
    <InspectorPanel
      collapsed={collapsed}
      onToggle={actions.toggleInspector.perform}
      selectedNodes={selectedNodes}
      relationships={relationships}
      allNodes={nodes}
      project={project}
      onRenameNode={onRenameNode}
      onOpenFile={onOpenNode}
      onRevealFile={onRevealNode}
      onSelectNode={selectOnly}
      onUpdateNotesTags={saveNodeNotesTags}
      onUpdateProjectNotes={saveProjectNotes}
      criticalPathEnabled={critical}
      privilegeShieldEnabled={shield}
      actions={actions}
      highlightActive={highlightActive}
      onToggleHighlight={toggleHighlight}
      registerPendingSave={registerPendingSave}
    />
  );
}
