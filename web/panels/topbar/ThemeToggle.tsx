// The three-way theme switch at the right of the top bar. Its state is the preference itself:
// it reads the stored theme and sets it through the preferences store, which applies it.

import { Monitor, Moon, Sun, type LucideIcon } from "lucide-react";
import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { cn } from "../../ui";

interface ThemeChoice {
  value: "light" | "dark" | "system";
  title: string;
  Icon: LucideIcon;
  selected: string;
}

const CHOICES: readonly ThemeChoice[] = [
  { value: "light", title: "Light Mode", Icon: Sun, selected: "border-accent-primary bg-accent-primary/25 text-accent-primary" },
  { value: "dark", title: "Dark Mode", Icon: Moon, selected: "border-white/20 bg-white/10 text-white" },
  {
    value: "system",
    title: "System Theme",
    Icon: Monitor,
    selected: "border-accent-primary bg-accent-primary/15 text-accent-primary dark:bg-white/10 dark:text-white",
  },
];

export function ThemeToggle() {
  const theme = usePreferencesStore((state) => state.theme);
  const setTheme = usePreferencesStore((state) => state.setTheme);
  const choose = (value: ThemeChoice["value"]) => {
    setTheme(value).catch((error) => console.error("[preferences] theme not stored", error));
  };
  return (
    <div className="flex items-center gap-0.5 rounded-lg border border-border-color bg-bg-secondary p-0.5" data-testid="theme-toggle">
      {CHOICES.map(({ value, title, Icon, selected }) => {
        const isSelected = theme === value;
        return (
          <button
            key={value}
            type="button"
            title={title}
            aria-label={title}
            aria-pressed={isSelected}
            onClick={() => choose(value)}
            className={cn(
              "flex h-7 w-7 items-center justify-center rounded-md border",
              isSelected ? selected : "border-transparent text-text-secondary hover:text-text-primary",
            )}
          >
            <Icon className="h-4 w-4" aria-hidden="true" />
          </button>
        );
      })}
    </div>
  );
}
