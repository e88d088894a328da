import { describe, expect, it } from "vitest";
import { followNodes, type IndexedNodes } from "./nodeIndex";

interface Node {
  id: number;
  x: number;
}

const list = (count: number): Node[] => Array.from({ length: count }, (_, i) => ({ id: i + 1, x: 0 }));
const moved = (nodes: Node[], id: number, x: number) => nodes.map((n) => (n.id === id ? { ...n, x } : n));
const asMap = (nodes: Node[]) => new Map(nodes.map((n) => [n.id, n]));

/** Every way the index can be read, so that a wrong answer shows whichever way it is asked. */
function readings(index: ReadonlyMap<number, Node>, ids: number[]) {
  const visited: Array<[number, Node]> = [];
  index.forEach((node, id) => visited.push([id, node]));
  return {
    size: index.size,
    entries: [...index],
    keys: [...index.keys()],
    values: [...index.values()],
    visited,
    got: ids.map((id) => index.get(id)),
    has: ids.map((id) => index.has(id)),
  };
}

describe("node index", () => {
  const start = list(100);
  // Each case is the lists the map sees one after another.
  const changes: Array<[string, (nodes: Node[]) => Node[][]]> = [
    ["one node moved", (nodes) => [moved(nodes, 40, 5)]],
    [
      "the same node moved a frame at a time",
      (nodes) => Array.from({ length: 200 }, (_, i) => moved(nodes, 7, i + 1)),
    ],
    [
      "a different node moved each time, beyond what is held beside the table",
      (nodes) => {
        const lists = [nodes];
        for (let id = 1; id <= 90; id++) lists.push(moved(lists[lists.length - 1], id, id));
        return lists.slice(1);
      },
    ],
    ["every node moved at once", (nodes) => [nodes.map((n) => ({ ...n, x: 9 }))]],
    ["a node added", (nodes) => [moved(nodes, 3, 1), [...moved(nodes, 3, 1), { id: 500, x: 1 }]]],
    ["a node removed", (nodes) => [moved(nodes, 50, 1), nodes.filter((n) => n.id !== 50)]],
    ["two nodes swapped", (nodes) => [[nodes[1], nodes[0], ...nodes.slice(2)]]],
    ["a node replaced by another", (nodes) => [[...nodes.slice(0, 10), { id: 777, x: 0 }, ...nodes.slice(11)]]],
  ];

  it.each(changes)("answers what a fresh lookup of the list answers: %s", (_, change) => {
    let indexed = followNodes(null, start, null);
    let nodes = start;
    for (const next of change(start)) {
      indexed = followNodes(indexed, next, 7);
      nodes = next;
    }
    const ids = [...start.map((n) => n.id), 500, 777, 1000];
    expect(readings(indexed.all, ids)).toEqual(readings(asMap(nodes), ids));
  });

  it("never changes an index it has handed out", () => {
    const first = followNodes(null, start, null);
    const later = followNodes(first, moved(start, 40, 5), null);
    expect(first.all.get(40)?.x).toBe(0);
    expect(later.all.get(40)?.x).toBe(5);
  });

  it("keeps the lookup when a new list holds the same nodes", () => {
    const first = followNodes(null, start, null);
    expect(followNodes(first, [...start], null).all).toBe(first.all);
  });

  it("keeps the other nodes' lookup while only the moving node moves, and follows every other change", () => {
    let indexed: IndexedNodes<Node> = followNodes(null, start, 40);
    const others = indexed.others;
    let nodes = start;
    for (let x = 1; x <= 100; x++) {
      nodes = moved(nodes, 40, x);
      indexed = followNodes(indexed, nodes, 40);
    }
    expect(indexed.others).toBe(others);
    expect(indexed.all.get(40)?.x).toBe(100);

    nodes = moved(nodes, 41, 3);
    indexed = followNodes(indexed, nodes, 40);
    expect(indexed.others).not.toBe(others);
    expect(indexed.others.get(41)?.x).toBe(3);
  });

  it("answers the moving node's latest place to the other nodes' lookup once it stops moving", () => {
    let indexed = followNodes(null, start, 40);
    const nodes = moved(start, 40, 8);
    indexed = followNodes(indexed, nodes, 40);
    expect(indexed.others.get(40)?.x).toBe(0);
    // The drag's end: the list stays, only the moving node is no longer moving.
    indexed = followNodes(indexed, nodes, null);
    expect(indexed.others.get(40)?.x).toBe(8);
    expect(indexed.others).toBe(indexed.all);
  });
});
