import { renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { FileNode } from "../types";
import { useStableNodeFacts } from "./useStableNodeFacts";

const node = (id: number, fields: Partial<FileNode> = {}) =>
  ({ id, filePath: `/f/${id}`, tags: null, displayName: null, posX: 0, posY: 0, ...fields }) as FileNode;

describe("node facts", () => {
  it("keep their identity across moves and change with paths, tags, names or the node set", () => {
    const first = [node(1), node(2)];
    const { result, rerender } = renderHook(({ nodes }) => useStableNodeFacts(nodes), { initialProps: { nodes: first } });
    rerender({ nodes: [node(1, { posX: 50 }), node(2)] });
    expect(result.current).toBe(first);
    for (const next of [[node(1, { tags: "privileged" }), node(2)], [node(1)], [node(1, { filePath: "/x" }), node(2)]]) {
      rerender({ nodes: next });
      expect(result.current).toBe(next);
    }
  });
});
