// Command records for the map's tests: a card at a place and an arrow between two cards,
// with plain values a test can override. Tests only; the page never imports it.

import type { FileNode, Relationship } from "@contract";

export function aCard(id: number, posX = 0, posY = 0, fields: Partial<FileNode> = {}): FileNode {
  return {
    id,
    projectId: 1,
    displayName: null,
    fileName: `${id}.txt`,
    filePath: `/case/${id}.txt`,
    fileType: "TXT",
    fileSize: 1,
    modifiedAt: 0,
    parentFolder: "/case",
    bookmark: null,
    notes: null,
    tags: null,
    generatedTag: null,
    posX,
    posY,
    rotation: 0,
    createdAt: 0,
    updatedAt: 0,
    missing: false,
    ...fields,
  };
}

export function anArrow(id: number, sourceId: number, targetId: number, fields: Partial<Relationship> = {}): Relationship {
  return {
    id,
    projectId: 1,
    sourceId,
    targetId,
    type: "Exhibit",
    bidirectional: false,
    controlX: 0,
    controlY: 0,
    startDx: 0,
    startDy: 0,
    endDx: 0,
    endDy: 0,
    generatedTag: null,
    createdAt: 0,
    updatedAt: 0,
    ...fields,
  };
}
