// The "Appearance" tab: the theme tiles and the two sliders of the arrows. Every change
// shows on the map at once, through the preference store.

import { Monitor, Moon, Sun } from "lucide-react";
import { useId } from "react";
import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { ThemeTile } from "./ThemeTile";
import { logUnstored } from "./unstored";

const THEMES = [
  { value: "light", label: "Light", icon: <Sun aria-hidden="true" /> },
  { value: "dark", label: "Dark", icon: <Moon aria-hidden="true" /> },
  { value: "system", label: "System", icon: <Monitor aria-hidden="true" /> },
] as const;

interface SliderProps {
  heading: string;
  testId: string;
  min: number;
  max: number;
  step: number;
  value: number;
  onChange(value: number): void;
}

function PixelSlider({ heading, testId, min, max, step, value, onChange }: SliderProps) {
  const headingId = useId();
  return (
    <>
      <h3 id={headingId} className="text-sm font-semibold text-text-primary">
        {heading}
      </h3>
      <div className="flex items-center gap-3">
        <input
          type="range"
          data-testid={testId}
          aria-labelledby={headingId}
          min={min}
          max={max}
          step={step}
          value={value}
          onChange={(event) => onChange(Number(event.target.value))}
          className="w-full max-w-xs cursor-pointer accent-[var(--accent-primary)]"
        />
        <span className="w-12 text-sm tabular-nums text-text-secondary">{`${value}px`}</span>
      </div>
    </>
  );
}

export function AppearanceTab() {
  const theme = usePreferencesStore((state) => state.theme);
  const arrowThickness = usePreferencesStore((state) => state.arrowThickness);
  const arrowLabelFontSize = usePreferencesStore((state) => state.arrowLabelFontSize);
  const store = usePreferencesStore.getState;
  return (
    <div className="flex flex-col gap-3">
      <h3 className="text-sm font-semibold text-text-primary">Theme</h3>
      <div className="flex gap-3">
        {THEMES.map(({ value, label, icon }) => (
          <ThemeTile
            key={value}
            active={theme === value}
            onClick={() => logUnstored(store().setTheme(value))}
            icon={icon}
            label={label}
          />
        ))}
      </div>
      <PixelSlider
        heading="Arrow thickness"
        testId="arrow-thickness-slider"
        min={1}
        max={5}
        step={1}
        value={arrowThickness}
        onChange={(value) => logUnstored(store().setArrowThickness(value))}
      />
      <p className="text-xs text-text-secondary">Applies globally to all projects.</p>
      <PixelSlider
        heading="Arrow label font size"
        testId="arrow-label-size-slider"
        min={10}
        max={18}
        step={2}
        value={arrowLabelFontSize}
        onChange={(value) => logUnstored(store().setArrowLabelFontSize(value))}
      />
    </div>
  );
}
