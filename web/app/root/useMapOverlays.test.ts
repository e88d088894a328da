import { renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { usePreferencesStore } from "../stores/preferencesStore";
import { useViewStore } from "../stores/viewStore";
import { resetStores } from "../testing/resetStores";
import type { FileNode, Relationship } from "../types";
import { useMapOverlays } from "./useMapOverlays";

const node = (id: number, filePath: string, posX = 0): FileNode =>
  ({ id, filePath, tags: null, posX, posY: 0 }) as FileNode;
const link = (id: number, sourceId: number, targetId: number, controlX = 0): Relationship =>
  ({ id, sourceId, targetId, controlX }) as Relationship;

beforeEach(() => {
  resetStores();
  usePreferencesStore.setState({ privilegePathDefault: true, privilegeTagsDefault: true, privilegeTerms: ["attorney"] });
});

describe("useMapOverlays", () => {
  it("gives nothing while the project's flags are off", () => {
    const { result } = renderHook(() => useMapOverlays(1, [node(1, "/attorney")], []));
    expect(result.current).toEqual({ criticalScores: null, privilegeMatches: null });
  });

  it("keeps both maps while cards move and arrows bend, and recomputes when an end changes", () => {
    useViewStore.getState().toggleCriticalPath(1);
    useViewStore.getState().togglePrivilegeShield(1);
    let nodes = [node(1, "/attorney/a"), node(2, "/b")];
    let relationships = [link(1, 1, 2)];
    const { result, rerender } = renderHook(() => useMapOverlays(1, nodes, relationships));
    const first = result.current;
    expect([...first.criticalScores!]).toEqual([[1, 100], [2, 100]]);
    expect([...first.privilegeMatches!]).toEqual([[1, true], [2, false]]);

    nodes = [node(1, "/attorney/a", 500), node(2, "/b", 90)];
    relationships = [link(1, 1, 2, 40)];
    rerender();
    expect(result.current.criticalScores).toBe(first.criticalScores);
    expect(result.current.privilegeMatches).toBe(first.privilegeMatches);

    relationships = [link(1, 1, 1)];
    rerender();
    expect([...result.current.criticalScores!]).toEqual([[1, 100], [2, 0]]);
    expect(result.current.privilegeMatches).toBe(first.privilegeMatches);
  });
});
