// Opening the current project on the map: its viewport, its nodes and relationships, and
// a fresh undo history. Runs when another project becomes current, never because the
// current project's record was replaced (a viewport save answers with the new record).

import { useLayoutEffect, useRef } from "react";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { DEFAULT_VIEWPORT, type Viewport } from "../../canvas/model";
import type { Project } from "../types";
import { takeFirstProjectLoads } from "./firstReads";
import { hydrationStep, type HydratedKey } from "./hydration";

export function useHydration(project: Project | null, apply: (viewport: Viewport) => void): void {
  const hydrated = useRef<HydratedKey>(undefined);

  // Before the frame is painted: the loads go out at once, and no frame shows the old viewport.
  useLayoutEffect(() => {
    const step = hydrationStep(hydrated.current, project);
    if (step.kind === "none") return;
    hydrated.current = project ? project.id : null;
    if (step.kind === "open") {
      apply(step.viewport);
      // The first project's loads may have been begun before the first render.
      const begun = takeFirstProjectLoads(step.projectId);
      (begun ? begun.nodes : useNodeStore.getState().loadNodes(step.projectId)).catch((error) =>
        console.error("[nodes] load failed", error),
      );
      (begun ? begun.relationships : useRelationshipStore.getState().loadRelationships(step.projectId)).catch(
        (error) => console.error("[relationships] load failed", error),
      );
    } else {
      apply(DEFAULT_VIEWPORT);
      useNodeStore.getState().clear();
      const relationships = useRelationshipStore.getState();
      relationships.removeRelationshipsByIds(relationships.relationships.map((r) => r.id));
    }
    useHistoryStore.getState().clear();
  }, [project, apply]);
}
