// Asks how a folder's timeline is sorted and which way it runs. It only hands the choices
// on: the root sends the command and closes the dialog when it has answered.

import { useState } from "react";
import { Button } from "../../ui";
import { DirectionPicker, type DirectionOption, type ViewDirection } from "./DirectionPicker";
import { ViewDialogFrame } from "./ViewDialogFrame";

export type TimelineSort = "modified" | "created";

export interface TimelineChoices {
  sortBy: TimelineSort;
  direction: ViewDirection;
}

export interface GenerateTimelineDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  onGenerate(choices: TimelineChoices): void;
  /** While the root's command runs: the generate button is disabled, a press sends nothing. */
  generating?: boolean;
}

const DEFAULTS: TimelineChoices = { sortBy: "modified", direction: "right" };

const DIRECTIONS: readonly DirectionOption[] = [
  { value: "right", label: "Right →" },
  { value: "left", label: "Left ←" },
  { value: "down", label: "Down ↓" },
  { value: "up", label: "Up ↑" },
];

export function GenerateTimelineDialog({ open, ...props }: GenerateTimelineDialogProps) {
  // Mounted afresh at every opening, so the choices start from the defaults each time.
  return open ? <TimelineDialogBody {...props} /> : null;
}

function TimelineDialogBody({ onOpenChange, onGenerate, generating = false }: Omit<GenerateTimelineDialogProps, "open">) {
  const [choices, setChoices] = useState<TimelineChoices>(DEFAULTS);
  const cancel = () => {
    setChoices(DEFAULTS);
    onOpenChange(false);
  };
  return (
    <ViewDialogFrame
      onOpenChange={onOpenChange}
      title="Generate Timeline View"
      description="Choose how to sort files before generating."
      testId="timeline-dialog"
    >
      <div className="flex flex-col gap-2">
        <label htmlFor="sort-by" className="text-sm font-medium text-text-primary">
          Sort Files By
        </label>
        <div className="relative">
          <select
            id="sort-by"
            value={choices.sortBy}
            onChange={(event) => setChoices({ ...choices, sortBy: event.target.value as TimelineSort })}
            className={
              "h-10 w-full appearance-none rounded-md border border-border-color bg-bg-primary pl-3 pr-8 text-sm " +
              "text-text-primary outline-none focus-visible:border-accent-primary"
            }
          >
            <option value="modified">Last Modified Date</option>
            <option value="created">Creation Date</option>
          </select>
          <span
            aria-hidden="true"
            className="pointer-events-none absolute right-3 top-1/2 -translate-y-1/2 text-xs text-text-secondary"
          >
            ▼
          </span>
        </div>
      </div>
      <DirectionPicker
        options={DIRECTIONS}
        value={choices.direction}
        onChange={(direction) => setChoices({ ...choices, direction })}
      />
      <div className="flex justify-end gap-2">
        <Button variant="outline" onClick={cancel}>
          Cancel
        </Button>
        <Button data-testid="timeline-dialog-generate" disabled={generating} onClick={() => onGenerate({ ...choices })}>
          Generate Timeline
        </Button>
      </div>
    </ViewDialogFrame>
  );
}
