// One on/off preference as a row: the box, the label in bold and an optional line of
// explanation. A click anywhere on the row toggles it once; the row holds no state.

import { Checkbox, cn } from "../../ui";

export interface PreferenceToggleProps {
  label: string;
  description?: string;
  checked: boolean;
  onChange(checked: boolean): void;
}

export function PreferenceToggle({ label, description, checked, onChange }: PreferenceToggleProps) {
  return (
    <label
      className={cn(
        "flex cursor-pointer items-start gap-3 rounded-lg border border-border-color bg-bg-secondary px-3 py-2",
        "hover:bg-bg-tertiary dark:border-white/5 dark:bg-white/5 dark:hover:bg-white/10",
      )}
    >
      <span className="pt-0.5">
        <Checkbox checked={checked} onCheckedChange={onChange} />
      </span>
      <span className="flex flex-col gap-0.5">
        <span className="text-sm font-semibold text-text-primary">{label}</span>
        {description ? <span className="text-xs text-text-secondary">{description}</span> : null}
      </span>
    </label>
  );
}
