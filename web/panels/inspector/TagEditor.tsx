// The shown node's tags as chips and the field that adds more. It hands every new list to
// its owner, who saves it; a space cannot be typed into the field, and pieces that are not
// tags are dropped without a word.

import { X } from "lucide-react";
import { useState, type KeyboardEvent } from "react";
import { Input } from "../../ui";
import { addTypedTags, removeTag } from "./tags";

export interface TagEditorProps {
  tags: readonly string[];
  onChange(tags: string[]): void;
}

export function TagEditor({ tags, onChange }: TagEditorProps) {
  const [typed, setTyped] = useState("");

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === " ") {
      event.preventDefault();
      return;
    }
    if (event.key !== "Enter") return;
    event.preventDefault();
    if (!typed.trim()) return;
    onChange(addTypedTags(tags, typed));
    setTyped("");
  };

  return (
    <div className="flex flex-wrap items-center gap-2">
      {tags.map((tag, index) => (
        <span
          key={`${tag}-${index}`}
          data-testid="inspector-tag"
          className="inline-flex items-center gap-1 rounded-full bg-accent-primary/10 px-2 py-0.5 text-xs text-accent-primary"
        >
          {tag}
          <button
            type="button"
            aria-label={`Remove ${tag}`}
            onClick={() => onChange(removeTag(tags, tag))}
            className="rounded-full p-0.5 hover:bg-accent-primary/20"
          >
            <X className="h-3 w-3" aria-hidden="true" />
          </button>
        </span>
      ))}
      <Input
        data-testid="inspector-tag-input"
        placeholder="Add tag..."
        autoComplete="off"
        value={typed}
        onChange={(event) => setTyped(event.target.value)}
        onKeyDown={onKeyDown}
        className="h-8 min-w-[120px] flex-1"
      />
    </div>
  );
}
