// The "Canvas" tab: the three defaults a new project starts with.

import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { PreferenceToggle } from "./PreferenceToggle";
import { logUnstored } from "./unstored";

export function CanvasTab() {
  const gridDefault = usePreferencesStore((state) => state.gridDefault);
  const alignDefault = usePreferencesStore((state) => state.alignDefault);
  const snapDefault = usePreferencesStore((state) => state.snapDefault);
  const store = usePreferencesStore.getState;
  return (
    <div className="flex flex-col gap-3">
      <PreferenceToggle
        label="Grid visible by default"
        description="New projects start with the background grid toggled on."
        checked={gridDefault}
        onChange={(value) => logUnstored(store().setGridDefault(value))}
      />
      <PreferenceToggle
        label="Alignment guides by default"
        description="Show smart guides when positioning nodes in new projects."
        checked={alignDefault}
        onChange={(value) => logUnstored(store().setAlignDefault(value))}
      />
      <PreferenceToggle
        label="Snap to grid by default"
        description="New projects start with snap-to-grid enabled."
        checked={snapDefault}
        onChange={(value) => logUnstored(store().setSnapDefault(value))}
      />
    </div>
  );
}
