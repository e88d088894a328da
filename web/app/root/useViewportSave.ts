// Saving the viewport one second after the last change the canvas reports. A save still
// pending when the window closes is written by the flush first; one still armed when the
// root unmounts is dropped, never sent late.

import { useEffect, useMemo } from "react";
import { useProjectStore } from "../stores/projectStore";
import { createViewportSaver, type ViewportSaver } from "./viewportSaver";

export function useViewportSave(): ViewportSaver {
  const saver = useMemo(
    () => createViewportSaver((projectId, viewport) => useProjectStore.getState().updateViewport(projectId, viewport)),
    [],
  );
  // A root that unmounts takes its armed save with it.
  useEffect(() => () => saver.cancel(), [saver]);
  return saver;
}
