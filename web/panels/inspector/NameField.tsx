// The shown node's editable name. It asks for a rename only with a trimmed, non-empty name
// that differs from the node's; it never renames by itself, and only a change of the shown
// node (a new field) resets what is typed.

import { useState, type KeyboardEvent } from "react";
import type { FileNode } from "../../app/types";
import { Input } from "../../ui";

export const shownName = (node: FileNode): string => node.displayName || node.fileName || "";

export interface NameFieldProps {
  node: FileNode;
  onRenameNode(node: FileNode, name: string): void;
}

export function NameField({ node, onRenameNode }: NameFieldProps) {
  const [text, setText] = useState(() => shownName(node));

  const commit = () => {
    const name = text.trim();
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
      value={text}
      onChange={(event) => setText(event.target.value)}
      onBlur={commit}
      onKeyDown={onKeyDown}
      className="h-9 font-semibold"
    />
  );
}
