// Keeps the cards' missing marks in step with the disk while the application runs: when the
// window gets the focus back (the user returns from the file manager), the current project's
// node list is read again and only its "missing" flags are taken. It never moves a card,
// changes the selection or touches the undo history.

import { useEffect } from "react";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";

export function refreshMissingMarks(): void {
  const projectId = useProjectStore.getState().currentProjectId;
  if (projectId === null) return;
  useNodeStore
    .getState()
    .refreshMissing(projectId)
    .catch((error) => console.error("[nodes] missing-flag refresh failed", error));
}

export function useMissingRefresh(): void {
  useEffect(() => {
    window.addEventListener("focus", refreshMissingMarks);
    return () => window.removeEventListener("focus", refreshMissingMarks);
  }, []);
}
