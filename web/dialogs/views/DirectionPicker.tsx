// The "Direction" buttons of the view dialogs, two to a row; the chosen one carries the
// accent. It never decides which directions a view offers: the dialog gives them.

import { useId } from "react";
import { cn, focusRing } from "../../ui";

export type ViewDirection = "right" | "left" | "down" | "up";

export interface DirectionOption {
  value: ViewDirection;
  label: string;
}

export interface DirectionPickerProps {
  options: readonly DirectionOption[];
  value: ViewDirection;
  onChange(direction: ViewDirection): void;
}

export function DirectionPicker({ options, value, onChange }: DirectionPickerProps) {
  const labelId = useId();
  return (
    <div className="flex flex-col gap-2">
      <span id={labelId} className="text-sm font-medium text-text-primary">
        Direction
      </span>
      <div role="group" aria-labelledby={labelId} className="grid grid-cols-2 gap-2">
        {options.map((option) => {
          const chosen = option.value === value;
          return (
            <button
              key={option.value}
              type="button"
              aria-pressed={chosen}
              data-testid={`direction-${option.value}`}
              onClick={() => onChange(option.value)}
              className={cn(
                "h-10 rounded-lg border px-3 text-sm text-text-primary transition-colors duration-150",
                focusRing,
                chosen
                  ? "border-accent-primary bg-accent-primary/10"
                  : "border-border-color bg-bg-primary hover:border-accent-primary",
              )}
            >
              {option.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}
