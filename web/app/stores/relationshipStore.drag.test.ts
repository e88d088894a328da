import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createGeometryThrottle, type FrameScheduler } from "../../canvas/model";
import type { FakeCommands } from "../testing/fakeCommands";
import { settle } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import { useRelationshipStore } from "./relationshipStore";

let fake: FakeCommands;
let frames: Array<() => void>;
const scheduler: FrameScheduler = { request: (callback) => frames.push(callback), cancel: () => (frames = []) };
const nextFrame = () => {
  const due = frames;
  frames = [];
  due.forEach((callback) => callback());
};

beforeEach(() => {
  fake = freshPage();
  frames = [];
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("bending a relationship against the store", () => {
  it("sends one update per frame with one in flight, and stores the last position of the drag", async () => {
    const project = openProject(fake);
    const [a, b] = [fake.seedNode(project.id, "/a"), fake.seedNode(project.id, "/b")];
    const relationship = fake.seedRelationship(project.id, a.id, b.id);
    useRelationshipStore.setState({ relationships: [relationship] });
    const held = fake.hold("update_relationship");
    const throttle = createGeometryThrottle((id, changes) => useRelationshipStore.getState().updateRelationship(id, changes), scheduler);

    for (let step = 1; step <= 30; step++) {
      throttle.push(relationship.id, { controlX: step, controlY: -step });
      if (step % 3 === 0) nextFrame();
    }
    // Ten frames passed, but the first answer is still out: only one update was sent.
    expect(fake.callsOf("update_relationship")).toHaveLength(1);
    throttle.finish(relationship.id, { controlX: 31, controlY: -31 });
    await held.done();
    await settle();
    nextFrame();
    await settle();

    const sent = fake.callsOf("update_relationship");
    expect(sent).toEqual([
      { id: relationship.id, controlX: 3, controlY: -3 },
      { id: relationship.id, controlX: 31, controlY: -31 },
    ]);
    expect(fake.relationships.get(relationship.id)).toMatchObject({ controlX: 31, controlY: -31 });
    expect(useRelationshipStore.getState().relationships[0]).toMatchObject({ controlX: 31, controlY: -31 });
  });
});
