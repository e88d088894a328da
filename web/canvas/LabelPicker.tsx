// The label list of a relationship: built-in and recent labels, or a custom text. It
// never chooses a blank label, and keeps its keys from the map.

import { useEffect, useRef, useState } from "react";
import { Button, Input } from "../ui";

export interface LabelPickerProps {
  x: number;
  y: number;
  initialValue: string;
  labels: string[];
  onChoose(label: string): void;
  onClose(): void;
}

export function LabelPicker({ x, y, initialValue, labels, onChoose, onClose }: LabelPickerProps) {
  const [value, setValue] = useState(initialValue);
  const panel = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLInputElement>(null);
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    field.current?.focus();
    const pressOutside = (event: MouseEvent) => {
      if (panel.current && !panel.current.contains(event.target as Node)) close.current();
    };
    window.addEventListener("mousedown", pressOutside, true);
    return () => window.removeEventListener("mousedown", pressOutside, true);
  }, []);

  const save = () => {
    const label = value.trim();
    if (label !== "") onChoose(label);
    onClose();
  };

  return (
    <div
      ref={panel}
      data-testid="label-picker"
      className="glass-panel absolute z-30 flex min-w-[180px] flex-col gap-1 rounded-lg p-2 text-sm text-text-primary shadow-xl"
      style={{ left: x, top: y }}
      onMouseDown={(event) => event.stopPropagation()}
      onClick={(event) => event.stopPropagation()}
      onKeyDown={(event) => event.stopPropagation()}
    >
      <div className="flex flex-col" role="listbox" aria-label="Relationship labels">
        {labels.map((label) => (
          <button
            key={label}
            type="button"
            role="option"
            aria-selected={label === initialValue}
            data-testid="label-option"
            className="rounded-md px-2 py-1 text-left hover:bg-bg-tertiary dark:hover:bg-white/10"
            onClick={() => {
              onChoose(label);
              onClose();
            }}
          >
            {label}
          </button>
        ))}
      </div>
      <Input
        ref={field}
        data-testid="label-custom"
        placeholder="Custom..."
        value={value}
        className="h-8"
        onChange={(event) => setValue(event.target.value)}
        onKeyDown={(event) => {
          event.stopPropagation();
          if (event.key === "Enter") {
            event.preventDefault();
            save();
          } else if (event.key === "Escape") {
            event.preventDefault();
            onClose();
          }
        }}
      />
      <div className="flex justify-end gap-2 pt-1">
        <Button variant="ghost" size="sm" data-testid="label-cancel" onClick={onClose}>
          Cancel
        </Button>
        <Button size="sm" data-testid="label-save" onClick={save}>
          Save
        </Button>
      </div>
    </div>
  );
}
