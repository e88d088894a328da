// Mounted once beside the root: starts the page's one automatic update at launch, after the
// first picture is on screen. It renders nothing and never shows the user anything.

import { useEffect } from "react";
import { usePreferencesStore } from "../stores/preferencesStore";
import { createAutoUpdate } from "./autoUpdate";
import { afterFirstPaint } from "./firstPaint";
import { updateOperations } from "./updates";

// One per page: a remount (or a second mount) never starts a second update.
const pageAutoUpdate = createAutoUpdate(updateOperations);

export function AutoUpdater() {
  useEffect(() => {
    let mounted = true;
    let unsubscribe: (() => void) | null = null;
    void afterFirstPaint().then(() => {
      if (mounted) unsubscribe = pageAutoUpdate.watch(usePreferencesStore);
    });
    return () => {
      mounted = false;
      unsubscribe?.();
    };
  }, []);
  return null;
}
