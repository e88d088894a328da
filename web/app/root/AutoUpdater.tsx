// Mounted once beside the root: starts the page's one automatic update at launch. It
// renders nothing and never shows the user anything.

import { useEffect } from "react";
import { usePreferencesStore } from "../stores/preferencesStore";
import { createAutoUpdate } from "./autoUpdate";
import { updateOperations } from "./updates";

// One per page: a remount (or a second mount) never starts a second update.
const pageAutoUpdate = createAutoUpdate(updateOperations);

export function AutoUpdater() {
  useEffect(() => pageAutoUpdate.watch(usePreferencesStore), []);
  return null;
}
