// The inspector's body for one shown node: identity and name, metadata, relationships,
// notes and tags that save themselves, and the quick actions. The owner gives it a new
// instance for each node, so what is typed belongs to that node alone; its saves are timed
// with the values of the moment of the edit and go on for that node after it is gone.

import { useState } from "react";
import type { FileNode, Id, Relationship } from "../../app/types";
import { Textarea } from "../../ui";
import { CollapsibleSection } from "./CollapsibleSection";
import type { RegisterPendingSave } from "./delayedSave";
import { fileTypeEmoji, formatBytes, formatDateTime } from "./format";
import { MetadataRow } from "./MetadataRow";
import { NameField } from "./NameField";
import { QuickActions } from "./QuickActions";
import { RelationshipLists } from "./RelationshipLists";
import { StatusLine } from "./StatusLine";
import { TagEditor } from "./TagEditor";
import { joinTags, parseTags } from "./tags";
import { useFieldSave } from "./useFieldSave";

export type SectionName = "metadata" | "relationships" | "notes" | "tags";
export type SectionFlags = Readonly<Record<SectionName, boolean>>;

export const INITIAL_SECTIONS: SectionFlags = { metadata: false, relationships: false, notes: true, tags: true };

export interface NodeDetailsProps {
  node: FileNode;
  relationships: readonly Relationship[];
  allNodes: readonly FileNode[];
  sections: SectionFlags;
  onToggleSection(name: SectionName): void;
  highlightActive: boolean;
  onToggleHighlight(): void;
  onRenameNode(node: FileNode, name: string): void;
  onOpenFile(node: FileNode): void;
  onRevealFile(node: FileNode): void;
  onSelectNode(id: Id): void;
  onUpdateNotesTags(node: FileNode, notes: string, tags: string): Promise<unknown>;
  registerPendingSave: RegisterPendingSave;
}

export function NodeDetails(props: NodeDetailsProps) {
  const { node, sections, onToggleSection, onUpdateNotesTags, registerPendingSave } = props;
  const [notes, setNotes] = useState(() => node.notes ?? "");
  const [tags, setTags] = useState(() => parseTags(node.tags));
  const notesSave = useFieldSave(registerPendingSave);
  const tagsSave = useFieldSave(registerPendingSave);

  // Each save carries the node and both values as they were at the edit, so a save that
  // fires after another node is shown still writes this node's own notes and tags.
  const saveOf = (nextNotes: string, nextTags: readonly string[]) => {
    const shown = node;
    const tagText = joinTags(nextTags);
    return () => onUpdateNotesTags(shown, nextNotes, tagText);
  };

  const editNotes = (text: string) => {
    setNotes(text);
    notesSave.schedule(saveOf(text, tags));
  };
  const editTags = (next: string[]) => {
    setTags(next);
    tagsSave.schedule(saveOf(notes, next));
  };

  return (
    <div className="space-y-3">
      <div className="flex items-center gap-3 rounded-xl border border-border-color bg-bg-primary p-3 dark:border-white/10 dark:bg-white/5">
        <div
          data-testid="inspector-emoji"
          className="flex h-16 w-16 shrink-0 items-center justify-center rounded-xl bg-bg-tertiary text-4xl"
        >
          {fileTypeEmoji(node)}
        </div>
        <div className="min-w-0 flex-1 space-y-1">
          <NameField node={node} onRenameNode={props.onRenameNode} />
          <p className="truncate text-xs text-text-secondary">{node.fileName}</p>
        </div>
      </div>

      <CollapsibleSection title="Metadata" open={sections.metadata} onToggle={() => onToggleSection("metadata")}>
        <MetadataRow label="Type" value={node.fileType || "—"} />
        <MetadataRow label="Size" value={formatBytes(node.fileSize)} />
        <MetadataRow label="Modified" value={formatDateTime(node.modifiedAt)} />
        <MetadataRow label="Path" value={node.filePath} mono />
      </CollapsibleSection>

      <CollapsibleSection
        title="Relationships"
        open={sections.relationships}
        onToggle={() => onToggleSection("relationships")}
      >
        <RelationshipLists
          node={node}
          relationships={props.relationships}
          allNodes={props.allNodes}
          onSelectNode={props.onSelectNode}
        />
      </CollapsibleSection>

      <CollapsibleSection title="Notes" open={sections.notes} onToggle={() => onToggleSection("notes")}>
        <Textarea
          data-testid="inspector-notes"
          placeholder="Add notes about this file..."
          value={notes}
          onChange={(event) => editNotes(event.target.value)}
          onBlur={() => notesSave.sendNow(saveOf(notes, tags))}
          className="h-32 resize-y"
        />
        <StatusLine status={notesSave.status} testId="inspector-notes-status" />
      </CollapsibleSection>

      <CollapsibleSection title="Tags" open={sections.tags} onToggle={() => onToggleSection("tags")}>
        <TagEditor tags={tags} onChange={editTags} />
        <StatusLine status={tagsSave.status} testId="inspector-tags-status" />
      </CollapsibleSection>

      <QuickActions
        highlightActive={props.highlightActive}
        onOpen={() => props.onOpenFile(node)}
        onReveal={() => props.onRevealFile(node)}
        onToggleHighlight={props.onToggleHighlight}
      />
    </div>
  );
}
