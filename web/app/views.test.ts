import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useNodeStore } from "./stores/nodeStore";
import { useRelationshipStore } from "./stores/relationshipStore";
import { useViewStore } from "./stores/viewStore";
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

  it("take along a relationship the user drew to a removed node, as the database's cascade does", () => {
    const { answer, folder, fresh, freshLink } = viewOf(project.id);
    const old = answer.removedNodeIds[0];
    const drawn = fake.seedRelationship(project.id, old, folder.id, { type: "Draft of" });
    const kept = fake.seedRelationship(project.id, folder.id, folder.id, { type: "Evidence for" });
    useRelationshipStore.setState({ relationships: [...useRelationshipStore.getState().relationships, drawn, kept] });
    applyGeneratedView(project.id, answer);
    expect(useNodeStore.getState().nodes).toEqual([folder, fresh]);
    expect(useRelationshipStore.getState().relationships).toEqual([kept, freshLink]);
  });

  it("take removed nodes and relationships out of the selection, and nothing else", () => {
    const { answer, folder } = viewOf(project.id);
    useViewStore.setState({ selectedNodeIds: new Set([folder.id, answer.removedNodeIds[0]]), selectedRelationshipId: answer.removedRelationshipIds[0] });
    applyViewRemovals(project.id, answer);
    expect([...useViewStore.getState().selectedNodeIds]).toEqual([folder.id]);
    expect(useViewStore.getState().selectedRelationshipId).toBeNull();

    const selection = new Set([folder.id]);
    useViewStore.setState({ selectedNodeIds: selection, selectedRelationshipId: 77 });
    applyViewRemovals(project.id, answer);
    expect(useViewStore.getState().selectedNodeIds).toBe(selection);
    expect(useViewStore.getState().selectedRelationshipId).toBe(77);
  });
});
