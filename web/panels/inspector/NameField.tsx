// The shown node's editable name. While it is not being edited it shows the node's stored
// name, so a rename made elsewhere, an undo or a redo shows at once. It asks for a rename
// only after an edit, with a trimmed, non-empty name that differs from the node's; leaving
// it without an edit sends nothing.

import { useState, type KeyboardEvent } from "react";
import type { FileNode } from "../../app/types";
import { Input } from "../../ui";

export const shownName = (node: FileNode): string => node.displayName || node.fileName || "";

export interface NameFieldProps {
  node: FileNode;
  onRenameNode(node: FileNode, name: string): void;
}

interface Draft {
  text: string;
  /** Typed since the last rename was asked for. */
  edited: boolean;
}

export function NameField({ node, onRenameNode }: NameFieldProps) {
  const [draft, setDraft] = useState<Draft | null>(null);

  const commit = () => {
    if (!draft?.edited) return;
    setDraft({ text: draft.text, edited: false });
    const name = draft.text.trim();
    if (name && name !== shownName(node)) onRenameNode(node, name);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    commit();
  };

  return (
    <Input
      data-testid="inspector-name"
      value={draft ? draft.text : shownName(node)}
      onChange={(event) => setDraft({ text: event.target.value, edited: true })}
      onBlur={() => {
        commit();
        setDraft(null);
      }}
      onKeyDown={onKeyDown}
      className="h-9 font-semibold"
    />
  );
}
