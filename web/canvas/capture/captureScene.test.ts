import { describe, expect, it } from "vitest";
import type { FileNode, Relationship } from "@contract";
import { canvasColours, CANVAS_LIMITS } from "../model";
import { aCard, anArrow } from "../testing/records";
import { captureScene, type MapState } from "./captureScene";

const node = (id: number, posX: number, posY: number): FileNode => aCard(id, posX, posY, { displayName: `Card ${id}` });

const relationship = (id: number, sourceId: number, targetId: number): Relationship => anArrow(id, sourceId, targetId);

function map(changes: Partial<MapState> = {}): MapState {
  return {
    nodes: [node(1, 0, 0), node(2, 400, 100)],
    // The third relationship's target is not on the map.
    relationships: [relationship(10, 1, 2), relationship(11, 2, 1), relationship(12, 1, 99)],
    selectedNodeIds: new Set([2]),
    selectedRelationshipId: 11,
    highlightNodeIds: null,
    highlightRelationshipIds: null,
    searchFocusNodeId: null,
    criticalScores: null,
    privilegeMatches: new Map([[2, true]]),
    arrowThickness: 2,
    arrowLabelFontSize: 12,
    colours: canvasColours("light"),
    ...changes,
  };
}

const everything = { includeGrid: true, includeIcons: true, includeLabels: true, includePrivilege: true, includeCriticalScores: true };
const layerSizes = (scene: ReturnType<typeof captureScene>) => scene.layers.map((layer) => layer.length);

describe("captureScene", () => {
  it("holds the background, every card, the shields, the arrows whose cards exist and the selected arrow's handle", () => {
    const scene = captureScene(map(), { ...everything, scale: 2, padding: 60 });
    expect(layerSizes(scene)).toEqual([2, 2, 1, 2, 1]);
    expect(scene.layers[1].map((item) => item.part.key)).toEqual(["1", "2"]);
    expect(scene.layers[3].map((item) => item.part.key)).toEqual(["10", "11"]);
    expect(scene.layers[1][1].part.children?.[0].attrs.stroke).toBe("#facc15");
  });

  it("leaves out what the options leave out", () => {
    const scene = captureScene(map(), { scale: 2, padding: 60 });
    expect(layerSizes(scene)).toEqual([1, 2, 0, 2, 1]);
    const card = scene.layers[1][0].part;
    expect(card.children?.map((child) => child.key)).not.toContain("icon");
    expect(scene.layers[3][0].part.children?.map((child) => child.key)).toEqual(["curve"]);
  });

  it("sizes the picture from the origin to the farthest card at the scale asked, in whole pixels", () => {
    const scene = captureScene(map(), { scale: 2, padding: 60 });
    expect([scene.width, scene.height]).toEqual([(400 + 200) * 2 + 120, (100 + 80) * 2 + 120]);
    expect([scene.scale, scene.originX, scene.originY]).toEqual([2, 60, 60]);
    expect(scene.opaque).toBe(true);
  });

  it("draws a map too large for the web view at the largest scale that fits", () => {
    const scene = captureScene(map({ nodes: [node(1, 0, 0), node(2, 40_000, 40_000)] }), { scale: 2, padding: 60 });
    expect(scene.scale).toBeLessThan(2);
    expect(scene.width * scene.height).toBeLessThanOrEqual(CANVAS_LIMITS.maxArea);
  });

  it("dims what a highlight leaves out and scores every card when scores are on", () => {
    const scene = captureScene(
      map({ highlightNodeIds: new Set([1]), criticalScores: new Map([[1, 80]]) }),
      { includeCriticalScores: true, scale: 1, padding: 0 },
    );
    expect(scene.layers[1].map((item) => item.part.attrs.opacity)).toEqual([1, 0.35]);
    expect(scene.layers[1].map((item) => item.part.children?.find((child) => child.key === "score")?.attrs.text)).toEqual(["80%", "0%"]);
  });

  it("crosses to a worker as plain data", () => {
    const scene = captureScene(map(), { ...everything, scale: 2, padding: 60 });
    expect(JSON.parse(JSON.stringify(scene))).toEqual(scene);
  });
});
