// The six kinds of undo entry. Each undoes and redoes its user action through the store
// actions, looking every id up in the history's id map at the moment it runs. An entry
// never calls the native side directly.

import { useNodeStore } from "../stores/nodeStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import type { AddNodeInput, FileNode, Id, Relationship, RelationshipArgs } from "../types";
import { historyIds } from "./idMap";

export interface UndoEntry {
  readonly description: string;
  undo(): Promise<void>;
  redo(): Promise<void>;
  /**
   * The relationship now known as `id` was deleted without an undo step. Answers whether the
   * entry still stands: one about that relationship alone has nothing true left to undo or
   * redo; one that merely carried it lets go of it. Asking again gives the same answer.
   * Entries without it never name a relationship.
   */
  forgetRelationship?(id: Id): boolean;
}

export interface PositionEntry {
  id: Id;
  x: number;
  y: number;
}

const node = (id: Id) => historyIds.resolve("node", id);
const relationship = (id: Id) => historyIds.resolve("relationship", id);

/**
 * Adds the inputs that `restored` has no node for yet, one call each and in order, and
 * fills `restored` as they come. A retry after a failure part-way therefore adds only what
 * is still missing instead of a second copy of what the failed attempt already added.
 */
async function addMissingNodes(projectId: Id, inputs: readonly AddNodeInput[], restored: Array<Id | undefined>) {
  for (let index = 0; index < inputs.length; index++) {
    if (restored[index] !== undefined) continue;
    const [created] = await useNodeStore.getState().addNodes(projectId, [inputs[index]]);
    restored[index] = created?.id;
  }
}

function restoredIds(restored: ReadonlyArray<Id | undefined>): Id[] {
  return restored.filter((id): id is Id => id !== undefined);
}

/** Creation arguments that re-create a saved relationship between the given ends. */
function recreateArgs(projectId: Id, saved: Relationship, sourceId: Id, targetId: Id): RelationshipArgs {
  return {
    project_id: projectId,
    source_id: sourceId,
    target_id: targetId,
    type: saved.type || "",
    bidirectional: saved.bidirectional,
    control_x: saved.controlX,
    control_y: saved.controlY,
    start_dx: saved.startDx,
    start_dy: saved.startDy,
    end_dx: saved.endDx,
    end_dy: saved.endDy,
  };
}

export class AddNodesCommand implements UndoEntry {
  readonly description = "Nodes added";
  private restored: Array<Id | undefined> = [];

  constructor(
    readonly projectId: Id,
    public addedNodeIds: Id[],
    readonly inputs: AddNodeInput[],
  ) {}

  async undo() {
    await useNodeStore.getState().deleteNodes(this.addedNodeIds.map(node));
  }

  async redo() {
    await addMissingNodes(this.projectId, this.inputs, this.restored);
    this.restored.forEach((id, index) => {
      const former = this.addedNodeIds[index];
      if (id !== undefined && former !== undefined) historyIds.record("node", former, id);
    });
    this.addedNodeIds = restoredIds(this.restored);
    this.restored = [];
  }
}

export class DeleteNodesCommand implements UndoEntry {
  readonly description = "Nodes deleted";
  currentNodeIds: Id[] = [];
  // What the running (or last failed) undo has re-created, by saved index.
  private restoredNodes: Array<Id | undefined> = [];
  private restoredRelationships: Array<Id | undefined> = [];
  // Saved relationships deleted since without an undo step: an undo must not bring them back.
  private readonly forgotten = new Set<number>();

  constructor(
    readonly projectId: Id,
    readonly nodes: FileNode[],
    readonly relationships: Relationship[],
  ) {}

  async undo() {
    const inputs: AddNodeInput[] = this.nodes.map((saved) => ({
      path: saved.filePath,
      posX: saved.posX,
      posY: saved.posY,
      ...(saved.displayName ? { displayName: saved.displayName } : {}),
    }));
    await addMissingNodes(this.projectId, inputs, this.restoredNodes);
    this.nodes.forEach((saved, index) => {
      const id = this.restoredNodes[index];
      if (id !== undefined) historyIds.record("node", saved.id, node(id));
    });
    this.currentNodeIds = restoredIds(this.restoredNodes).map(node);

    // Ends that were removed now resolve to their re-created nodes; the others are unchanged
    // (or wherever another entry re-created them).
    for (let index = 0; index < this.relationships.length; index++) {
      if (this.restoredRelationships[index] !== undefined || this.forgotten.has(index)) continue;
      const saved = this.relationships[index];
      const created = await useRelationshipStore
        .getState()
        .createRelationship(recreateArgs(this.projectId, saved, node(saved.sourceId), node(saved.targetId)));
      this.restoredRelationships[index] = created.id;
      historyIds.record("relationship", saved.id, created.id);
    }
  }

  async redo() {
    if (this.currentNodeIds.length === 0) return;
    await useNodeStore.getState().deleteNodes(this.currentNodeIds.map(node));
    // The re-created rows are gone (their relationships with them): the next undo starts afresh.
    this.restoredNodes = [];
    this.restoredRelationships = [];
  }

  forgetRelationship(id: Id) {
    this.relationships.forEach((saved, index) => {
      if (relationship(saved.id) === id) this.forgotten.add(index);
    });
    return true;
  }
}

export class MoveNodesCommand implements UndoEntry {
  readonly description = "Nodes moved";
  newPositions: PositionEntry[] = [];

  constructor(readonly positions: PositionEntry[]) {}

  setNewPositions(list: PositionEntry[]) {
    this.newPositions = list;
  }

  async undo() {
    await moveAll(this.positions);
  }

  async redo() {
    await moveAll(this.newPositions);
  }
}

async function moveAll(positions: readonly PositionEntry[]) {
  for (const { id, x, y } of positions) await useNodeStore.getState().updateNodePosition(node(id), { x, y });
}

export class RenameNodeCommand implements UndoEntry {
  readonly description = "Node renamed";

  constructor(
    readonly nodeId: Id,
    readonly oldName: string,
    readonly newName: string,
  ) {}

  async undo() {
    await useNodeStore.getState().renameNode(node(this.nodeId), this.oldName);
  }

  async redo() {
    await useNodeStore.getState().renameNode(node(this.nodeId), this.newName);
  }
}

export class CreateRelationshipCommand implements UndoEntry {
  readonly description = "Relationship created";

  constructor(
    public currentId: Id,
    readonly args: RelationshipArgs,
  ) {}

  async undo() {
    await useRelationshipStore.getState().deleteRelationship(relationship(this.currentId));
  }

  async redo() {
    const created = await useRelationshipStore.getState().createRelationship({
      ...this.args,
      source_id: node(this.args.source_id),
      target_id: node(this.args.target_id),
    });
    historyIds.record("relationship", this.currentId, created.id);
    this.currentId = created.id;
  }

  forgetRelationship(id: Id) {
    return relationship(this.currentId) !== id;
  }
}

export class DeleteRelationshipCommand implements UndoEntry {
  readonly description = "Relationship deleted";
  currentId: Id;

  constructor(
    readonly projectId: Id,
    readonly relationship: Relationship,
  ) {
    this.currentId = relationship.id;
  }

  async undo() {
    const saved = this.relationship;
    const created = await useRelationshipStore
      .getState()
      .createRelationship(recreateArgs(this.projectId, saved, node(saved.sourceId), node(saved.targetId)));
    historyIds.record("relationship", this.currentId, created.id);
    this.currentId = created.id;
  }

  async redo() {
    await useRelationshipStore.getState().deleteRelationship(relationship(this.currentId));
  }

  forgetRelationship(id: Id) {
    return relationship(this.currentId) !== id;
  }
}
