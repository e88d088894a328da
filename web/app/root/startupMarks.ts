// Start-up marks in the console under "[startup]", each with the wall clock in ms so that a
// launch's profile can line them up with the shell's marks. It only watches the stores and
// the frames; it never changes what the page does.

import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { afterFirstPaint } from "./firstPaint";

export function startupMark(what: string): void {
  console.info(`[startup] page ${what} wall=${(performance.timeOrigin + performance.now()).toFixed(1)}`);
}

/** Marks the script's evaluation, the first frame after it, the first project list and the first cards on screen. */
export function watchStartup(): void {
  startupMark("script-evaluated");
  void afterFirstPaint().then(() => startupMark("first-frame"));
  const stopProjects = useProjectStore.subscribe((state) => {
    if (state.projects.length === 0) return;
    stopProjects();
    startupMark("projects-arrived");
  });
  const stopNodes = useNodeStore.subscribe((state) => {
    if (state.nodes.length === 0) return;
    stopNodes();
    startupMark("nodes-arrived");
    void afterFirstPaint().then(() => startupMark("cards-painted"));
  });
}

