// The search language's own cost: one run over 20,000 nodes and 20,000 relationships, and
// reading and matching many random query texts. Run with bench/search-bench.sh.

import { bench, describe } from "vitest";
import type { FileNode, Relationship } from "@contract";
import { defaultSearchFilters, matchesNode, parseQuery, runSearch } from "../web/search";

function seeded(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const random = seeded(7);
const types = ["PDF", "DOCX", "TXT", "PNG", "XLSX"];
const nodes: FileNode[] = Array.from({ length: 20_000 }, (_, i) => ({
  id: i + 1, projectId: 1, displayName: `card ${i}`, fileName: `file-${i}.${types[i % 5].toLowerCase()}`,
  filePath: `/cases/${i % 40}/file-${i}.${types[i % 5].toLowerCase()}`, fileType: types[i % 5], fileSize: i * 10,
  modifiedAt: 1_700_000_000_000 + i * 60_000, parentFolder: `${i % 40}`, bookmark: null,
  notes: i % 3 === 0 ? `deposition notes ${i}` : null, tags: i % 4 === 0 ? "witness,2024" : null,
  generatedTag: null, posX: (i % 142) * 240, posY: Math.floor(i / 142) * 120, rotation: 0,
  createdAt: 1_690_000_000_000 + i, updatedAt: 1_700_000_000_000 + i, missing: false,
}));
const relationships: Relationship[] = nodes.map((node, i) => ({
  id: i + 1, projectId: 1, sourceId: node.id, targetId: ((i + 7) % nodes.length) + 1, type: i % 2 ? "cites" : "reply",
  bidirectional: false, controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0, generatedTag: null,
  createdAt: 0, updatedAt: 0,
}));

const ALPHABET = 'abc:.-*()"< >=0129 ANDORNOT type:note:tag:modified:label:é';
const queries = Array.from({ length: 100_000 }, () => {
  const length = 1 + Math.floor(random() * 24);
  let text = "";
  for (let i = 0; i < length; i++) text += ALPHABET[Math.floor(random() * ALPHABET.length)];
  return text;
});

describe("search", () => {
  bench("runSearch, 20,000 nodes and relationships", () => {
    runSearch("note:deposition tag:witness type:pdf", defaultSearchFilters(), nodes, relationships, []);
  });
  bench("100,000 random query texts through parseQuery and matchesNode", () => {
    for (const text of queries) matchesNode(parseQuery(text), nodes[3]);
  }, { iterations: 3 });
});
