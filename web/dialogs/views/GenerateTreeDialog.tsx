// Asks which way a folder's tree grows. It only hands the choice on: the root sends the
// command and closes the dialog when it has answered.

import { useState } from "react";
import { Button } from "../../ui";
import { DirectionPicker, type DirectionOption, type ViewDirection } from "./DirectionPicker";
import { ViewDialogFrame } from "./ViewDialogFrame";

export interface TreeChoices {
  direction: ViewDirection;
}

export interface GenerateTreeDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  onGenerate(choices: TreeChoices): void;
  /** While the root's command runs: the generate button is disabled, a press sends nothing. */
  generating?: boolean;
}

const DEFAULT_DIRECTION: ViewDirection = "down";

const DIRECTIONS: readonly DirectionOption[] = [
  { value: "down", label: "Down ↓" },
  { value: "up", label: "Up ↑" },
  { value: "right", label: "Right →" },
  { value: "left", label: "Left ←" },
];

export function GenerateTreeDialog({ open, ...props }: GenerateTreeDialogProps) {
  // Mounted afresh at every opening, so the choice starts from the default each time.
  return open ? <TreeDialogBody {...props} /> : null;
}

function TreeDialogBody({ onOpenChange, onGenerate, generating = false }: Omit<GenerateTreeDialogProps, "open">) {
  const [direction, setDirection] = useState<ViewDirection>(DEFAULT_DIRECTION);
  const cancel = () => {
    setDirection(DEFAULT_DIRECTION);
    onOpenChange(false);
  };
  return (
    <ViewDialogFrame
      onOpenChange={onOpenChange}
      title="Generate Tree View"
      description="Choose the direction for the tree layout."
      testId="tree-dialog"
    >
      <DirectionPicker options={DIRECTIONS} value={direction} onChange={setDirection} />
      <div className="flex justify-end gap-2">
        <Button variant="outline" onClick={cancel}>
          Cancel
        </Button>
        <Button data-testid="tree-dialog-generate" disabled={generating} onClick={() => onGenerate({ direction })}>
          Generate Tree
        </Button>
      </div>
    </ViewDialogFrame>
  );
}
