// A small picture for drawing workers to warm up on: a few rows of cards joined by labelled
// arrows, some selected, missing, scored and shielded, so that every kind of part the map
// draws is made and drawn a good number of times before a real capture arrives.

import type { FileNode, Relationship } from "@contract";
import { canvasColours } from "../model";
import { captureScene } from "./captureScene";
import type { CaptureScene } from "./scene";

const COLUMNS = 8;
const ROWS = 6;

function card(index: number): FileNode {
  return {
    id: index + 1,
    projectId: 0,
    displayName: `Card ${index}`,
    fileName: `card-${index}.txt`,
    filePath: `/warm-up/folder/card-${index}.txt`,
    fileType: index % 3 === 0 ? "PDF" : "TXT",
    fileSize: 1,
    modifiedAt: 0,
    parentFolder: "/warm-up/folder",
    bookmark: null,
    notes: null,
    tags: null,
    generatedTag: null,
    posX: (index % COLUMNS) * 260,
    posY: Math.floor(index / COLUMNS) * 130,
    rotation: 0,
    createdAt: 0,
    updatedAt: 0,
    missing: index % 7 === 3,
  };
}

function arrow(index: number, sourceId: number, targetId: number): Relationship {
  return {
    id: index + 1,
    projectId: 0,
    sourceId,
    targetId,
    type: index % 2 ? "Evidence for" : "",
    bidirectional: index % 5 === 0,
    controlX: 0,
    controlY: 0,
    startDx: 0,
    startDy: 0,
    endDx: 0,
    endDy: 0,
    generatedTag: null,
    createdAt: 0,
    updatedAt: 0,
  };
}

export function warmUpScene(): CaptureScene {
  const nodes = Array.from({ length: COLUMNS * ROWS }, (_, index) => card(index));
  const relationships = nodes.slice(1).map((node, index) => arrow(index, index + 1, node.id));
  return captureScene(
    {
      nodes,
      relationships,
      selectedNodeIds: new Set([1, 9]),
      selectedRelationshipId: 2,
      highlightNodeIds: null,
      highlightRelationshipIds: null,
      searchFocusNodeId: 5,
      criticalScores: new Map(nodes.map((node) => [node.id, node.id % 100])),
      privilegeMatches: new Map(nodes.map((node) => [node.id, node.id % 4 === 0])),
      arrowThickness: 2,
      arrowLabelFontSize: 12,
      colours: canvasColours("light"),
    },
    { includeIcons: true, includeLabels: true, includePrivilege: true, includeCriticalScores: true, scale: 1, padding: 20 },
    // The picture is thrown away: a rough size frames its labels well enough.
    (text, fontSize) => ({ width: text.length * fontSize, height: fontSize + 12 }),
  );
}
