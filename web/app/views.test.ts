import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useNodeStore } from "./stores/nodeStore";
import { useRelationshipStore } from "./stores/relationshipStore";
import type { FakeCommands } from "./testing/fakeCommands";
import { freshPage, openProject } from "./testing/freshPage";
import type { Project } from "./types";
import { applyGeneratedView, applyViewRemovals } from "./views";

let fake: FakeCommands;
let project: Project;

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

function viewOf(projectId: number) {
  const folder = fake.seedNode(projectId, "/docs");
  const old = fake.seedNode(projectId, "/docs/old.txt");
  const oldLink = fake.seedRelationship(projectId, folder.id, old.id);
  const fresh = fake.seedNode(projectId, "/docs/new.txt");
  const freshLink = fake.seedRelationship(projectId, folder.id, fresh.id);
  useNodeStore.setState({ nodes: [folder, old] });
  useRelationshipStore.setState({ relationships: [oldLink] });
  return {
    answer: {
      nodes: [fresh],
      relationships: [freshLink],
      tag: `tree://${projectId}::/docs`,
      removedNodeIds: [old.id],
      removedRelationshipIds: [oldLink.id],
    },
    folder,
    fresh,
    freshLink,
  };
}

describe("generated-view answers", () => {
  it("replace the previous view of the open project", () => {
    const { answer, folder, fresh, freshLink } = viewOf(project.id);
    expect(applyGeneratedView(project.id, answer)).toBe(true);
    expect(useNodeStore.getState().nodes).toEqual([folder, fresh]);
    expect(useRelationshipStore.getState().relationships).toEqual([freshLink]);
  });

  it("are dropped once another project is open", () => {
    const { answer } = viewOf(project.id);
    const before = [useNodeStore.getState().nodes, useRelationshipStore.getState().relationships];
    openProject(fake);
    expect(applyGeneratedView(project.id, answer)).toBe(false);
    expect(applyViewRemovals(project.id, answer)).toBe(false);
    expect([useNodeStore.getState().nodes, useRelationshipStore.getState().relationships]).toEqual(before);
  });

  it("count a missing list as empty", () => {
    viewOf(project.id);
    const nodesBefore = useNodeStore.getState().nodes;
    expect(applyViewRemovals(project.id, {})).toBe(true);
    expect(useNodeStore.getState().nodes).toBe(nodesBefore);
  });
});
