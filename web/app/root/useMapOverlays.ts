// The critical-path scores and privilege matches the map draws, computed only while the
// current project's flag is on and only from what they read: node ids, paths and tags,
// relationship ends. Moving cards or bending arrows leaves both maps as they are, so the
// cards that show them are not drawn again.

import { useMemo } from "react";
import { criticalScores, privilegeMatches } from "../../canvas/model";
import { usePreferencesStore } from "../stores/preferencesStore";
import { projectFlag, useViewStore } from "../stores/viewStore";
import type { FileNode, Id, Relationship } from "../types";
import { useStableFacts, useStableNodeFacts } from "./useStableNodeFacts";

const sameEnds = (a: Relationship, b: Relationship) => a.sourceId === b.sourceId && a.targetId === b.targetId;

export interface MapOverlays {
  criticalScores: ReadonlyMap<Id, number> | null;
  privilegeMatches: ReadonlyMap<Id, boolean> | null;
}

export function useMapOverlays(projectId: Id | null, nodes: FileNode[], relationships: Relationship[]): MapOverlays {
  const criticalOn = useViewStore((state) => projectFlag(state.criticalPathByProject, projectId));
  const shieldOn = useViewStore((state) => projectFlag(state.privilegeShieldByProject, projectId));
  const matchPaths = usePreferencesStore((state) => state.privilegePathDefault);
  const matchTags = usePreferencesStore((state) => state.privilegeTagsDefault);
  const terms = usePreferencesStore((state) => state.privilegeTerms);
  const nodeFacts = useStableNodeFacts(nodes);
  const ends = useStableFacts(relationships, sameEnds);

  const scores = useMemo(
    () => (criticalOn ? criticalScores(nodeFacts.map((node) => node.id), ends) : null),
    [criticalOn, nodeFacts, ends],
  );
  const matches = useMemo(
    () => (shieldOn ? privilegeMatches(nodeFacts, { matchPaths, matchTags, terms }) : null),
    [shieldOn, nodeFacts, matchPaths, matchTags, terms],
  );
  return { criticalScores: scores, privilegeMatches: matches };
}
