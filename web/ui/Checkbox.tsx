// The kit's checkbox and the labelled option rows built on it (a box or a switch). A
// click on the label toggles once; the rows never hold the checked state themselves.

import { Check } from "lucide-react";
import { forwardRef, type InputHTMLAttributes } from "react";
import { cn } from "./cn";
import { focusRing } from "./focusRing";

export interface CheckboxProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "type" | "checked" | "onChange"> {
  checked?: boolean;
  onCheckedChange?: (checked: boolean) => void;
}

/** A native checkbox drawn in the theme; the check mark sits over it while checked. */
export const Checkbox = forwardRef<HTMLInputElement, CheckboxProps>(function Checkbox(
  { checked, onCheckedChange, className, ...props },
  ref,
) {
  return (
    <span className="relative inline-flex h-4 w-4 shrink-0">
      <input
        ref={ref}
        type="checkbox"
        checked={checked ?? false}
        onChange={(event) => onCheckedChange?.(event.target.checked)}
        className={cn(
          "peer h-4 w-4 shrink-0 cursor-pointer appearance-none rounded-sm border border-border-color bg-bg-primary",
          "checked:border-accent-primary checked:bg-accent-primary disabled:cursor-not-allowed disabled:opacity-60",
          "dark:border-white/20 dark:bg-white/5 dark:checked:border-accent-cyan/80 dark:checked:bg-accent-cyan/80",
          focusRing,
          className,
        )}
        {...props}
      />
      <Check
        aria-hidden="true"
        strokeWidth={3}
        className="pointer-events-none absolute inset-0 m-auto hidden h-3 w-3 text-white peer-checked:block"
      />
    </span>
  );
});

export interface OptionCheckboxProps {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
  className?: string;
}

const OPTION_ROW =
  "flex gap-3 rounded-md border border-border-color bg-bg-secondary px-3 py-2 text-sm text-text-primary " +
  "cursor-pointer hover:bg-bg-tertiary dark:border-white/5 dark:bg-white/5 dark:text-[#e2e8f0] dark:hover:bg-white/10";

/** A row whose whole surface is the checkbox's label. */
export function OptionCheckbox({ label, checked, onChange, disabled, className }: OptionCheckboxProps) {
  return (
    <label className={cn(OPTION_ROW, "items-center", className)}>
      <Checkbox checked={checked} onCheckedChange={onChange} disabled={disabled} />
      <span>{label}</span>
    </label>
  );
}

export interface OptionToggleProps extends OptionCheckboxProps {
  description?: string;
}

/** An option row with a line of explanation under its label. */
export function OptionToggle({ label, description, checked, onChange, disabled, className }: OptionToggleProps) {
  return (
    <label className={cn(OPTION_ROW, "items-start", className)}>
      <Checkbox checked={checked} onCheckedChange={onChange} disabled={disabled} />
      <span className="flex flex-col">
        <span className="font-medium text-text-primary dark:text-white">{label}</span>
        {description ? (
          <span className="text-xs text-text-secondary dark:text-[#94a3b8]">{description}</span>
        ) : null}
      </span>
    </label>
  );
}
