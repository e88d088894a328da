import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { Project } from "../types";
import { useNodeStore } from "./nodeStore";

let fake: FakeCommands;
let project: Project;
let frames: Array<() => void>;
const nextFrame = () => {
  const due = frames;
  frames = [];
  due.forEach((callback) => callback());
};
const positions = () => useNodeStore.getState().nodes.map((n) => [n.posX, n.posY]);

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  frames = [];
  vi.stubGlobal("requestAnimationFrame", (callback: () => void) => frames.push(callback));
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("local drag moves", () => {
  it("reach the list at most once a frame: the first at once, then the newest of each card", () => {
    const [a, b] = ["/a", "/b"].map((path) => fake.seedNode(project.id, path));
    useNodeStore.setState({ nodes: [a, b] });
    const seen: unknown[] = [];
    const stop = useNodeStore.subscribe((state) => seen.push(state.nodes));
    const store = useNodeStore.getState();
    store.updateNodePositionLocal(a.id, { x: 1, y: 1 });
    expect(positions()[0]).toEqual([1, 1]);
    store.updateNodePositionLocal(a.id, { x: 2, y: 3 });
    store.updateNodePositionLocal(b.id, { x: 7, y: 8 });
    expect(seen).toHaveLength(1);
    nextFrame();
    expect(seen).toHaveLength(2);
    expect(positions()).toEqual([
      [2, 3],
      [7, 8],
    ]);
    // A frame without moves ends the throttle: the next move goes at once again.
    nextFrame();
    expect(frames).toHaveLength(0);
    store.updateNodePositionLocal(b.id, { x: 9, y: 9 });
    stop();
    expect(seen).toHaveLength(3);
    expect(positions()[1]).toEqual([9, 9]);
  });

  it("end with the drop position even when a move is still waiting for its frame", async () => {
    const node = fake.seedNode(project.id, "/a");
    useNodeStore.setState({ nodes: [node] });
    const store = useNodeStore.getState();
    store.updateNodePositionLocal(node.id, { x: 5, y: 5 });
    store.updateNodePositionLocal(node.id, { x: 6, y: 6 });
    await store.updateNodePosition(node.id, { x: 9, y: 4 });
    expect(positions()).toEqual([[9, 4]]);
    nextFrame();
    expect(positions()).toEqual([[9, 4]]);
    expect(fake.callsOf("update_node_position")).toEqual([{ id: node.id, x: 9, y: 4 }]);
  });
});
