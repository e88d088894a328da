import { describe, expect, it } from "vitest";
import type { FileNode, Relationship } from "@contract";
import { canvasColours, CANVAS_LIMITS } from "../model";
import { aCard, anArrow } from "../testing/records";
import { captureScene as sceneOf, type MapState } from "./captureScene";
import type { LabelMeasure } from "./labelSize";

/** Labels as wide as 7 units a character, as tall as their font, with the padding of 6 around. */
const measure: LabelMeasure = (text, fontSize) => ({ width: text.length * 7 + 12, height: fontSize + 12 });
const captureScene = (state: MapState, options: Parameters<typeof sceneOf>[1]) => sceneOf(state, options, measure);

const node = (id: number, posX: number, posY: number): FileNode => aCard(id, posX, posY, { displayName: `Card ${id}` });

const relationship = (id: number, sourceId: number, targetId: number, changes: Partial<Relationship> = {}): Relationship =>
  anArrow(id, sourceId, targetId, changes);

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

  it("frames an arrow bent out past the cards with its label, and nothing more without the label", () => {
    // Cards at (0, 0) and (400, 0): the curve's control point lies 300 above their centres'
    // middle, at (300, -260); the label "Exhibit" is 61 wide and 24 tall around it.
    const bent = map({
      nodes: [node(1, 0, 0), node(2, 400, 0)],
      relationships: [relationship(10, 1, 2, { controlY: -300 })],
      selectedRelationshipId: null,
    });
    const labelled = captureScene(bent, { includeLabels: true, scale: 2, padding: 60 });
    const labelTop = -260 - 12 - 0.5;
    expect([labelled.width, labelled.height]).toEqual([(400 + 200) * 2 + 120, (80 - labelTop) * 2 + 120]);
    expect(labelled.originY).toBeCloseTo(60 - labelTop * 2, 9);
    // Without its label only the curve stands out: it turns at the control point, and half the
    // line's width lies above it.
    const plain = captureScene(bent, { scale: 2, padding: 60 });
    expect(plain.originY).toBeCloseTo(60 + 261 * 2, 9);
    // The picture's frame is the same at the SVG's scale.
    const svg = captureScene(bent, { includeLabels: true, scale: 1, padding: 60 });
    expect([svg.width, svg.height]).toEqual([600 + 120, Math.floor(80 - labelTop + 120)]);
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
