import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Project } from "../types";
import { useRelationshipStore } from "./relationshipStore";

let fake: FakeCommands;
let project: Project;
let a: FileNode;
let b: FileNode;
const store = () => useRelationshipStore.getState();

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  a = fake.seedNode(project.id, "/a");
  b = fake.seedNode(project.id, "/b");
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

const args = { type: "Draft of", bidirectional: true, control_x: 3, control_y: -2 };

describe("relationship actions", () => {
  it("sends camelCase arguments with absent anchor offsets as 0 and appends the answer", async () => {
    const created = await store().createRelationship({ project_id: project.id, source_id: a.id, target_id: b.id, ...args, end_dy: 7 });
    expect(fake.callsOf("create_relationship")[0]).toEqual({
      projectId: project.id,
      sourceId: a.id,
      targetId: b.id,
      type: "Draft of",
      bidirectional: true,
      controlX: 3,
      controlY: -2,
      startDx: 0,
      startDy: 0,
      endDx: 0,
      endDy: 7,
    });
    expect(store().relationships).toEqual([created]);
  });

  it("logs and rethrows a failed creation, appending nothing", async () => {
    await expect(
      store().createRelationship({ project_id: project.id, source_id: a.id, target_id: 999, ...args }),
    ).rejects.toContain("FOREIGN KEY");
    expect(store().relationships).toEqual([]);
    expect(console.error).toHaveBeenCalledWith("Failed to create relationship:", expect.stringContaining("FOREIGN KEY"));
  });

  it("keeps a deletion and an update on the page when their commands fail", async () => {
    const r = fake.seedRelationship(project.id, a.id, b.id);
    const s = fake.seedRelationship(project.id, b.id, a.id);
    useRelationshipStore.setState({ relationships: [r, s] });
    fake.fail("delete_relationship", "Failed to delete relationship: disk full");
    fake.fail("update_relationship", "Failed to update relationship: disk full");
    await store().deleteRelationship(r.id);
    await store().updateRelationship(s.id, { type: "Evidence for" });
    expect(store().relationships).toEqual([{ ...s, type: "Evidence for" }]);
    expect(console.error).toHaveBeenCalledWith("Failed to delete relationship:", "Failed to delete relationship: disk full");
  });

  it("never lets an older update answer overwrite a newer local change", async () => {
    const r = fake.seedRelationship(project.id, a.id, b.id);
    useRelationshipStore.setState({ relationships: [r] });
    const held = fake.hold("update_relationship");
    const first = store().updateRelationship(r.id, { controlX: 10 });
    const second = store().updateRelationship(r.id, { controlX: 20, controlY: 5 });
    expect(fake.callsOf("update_relationship")).toEqual([
      { id: r.id, controlX: 10 },
      { id: r.id, controlX: 20, controlY: 5 },
    ]);
    // The newer answer comes first, the older one after it.
    await held.release(1);
    await held.done();
    await Promise.all([first, second]);
    expect(store().relationships).toEqual([fake.relationships.get(r.id)]);
    expect(store().relationships[0]).toMatchObject({ controlX: 20, controlY: 5 });
  });

  it("replaces the merged record with the stored one when the answer arrives", async () => {
    const r = fake.seedRelationship(project.id, a.id, b.id);
    useRelationshipStore.setState({ relationships: [r] });
    await store().updateRelationship(r.id, { bidirectional: true });
    expect(store().relationships[0]).toEqual(fake.relationships.get(r.id));
    expect(store().relationships[0].updatedAt).toBeGreaterThan(r.updatedAt);
  });
});
