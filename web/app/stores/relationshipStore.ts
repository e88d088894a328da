// The relationships of the current project.

import { create } from "zustand";
import type { CommandArgs } from "@contract";
import { commands } from "../commands";
import type { RelationshipChanges } from "../../canvas/model";
import type { Id, Relationship, RelationshipArgs } from "../types";
import { isCurrentProject } from "./projectStore";

export interface RelationshipState {
  relationships: Relationship[];
  loadRelationships(projectId: Id): Promise<void>;
  createRelationship(args: RelationshipArgs): Promise<Relationship>;
  updateRelationship(id: Id, changes: RelationshipChanges): Promise<void>;
  deleteRelationship(id: Id): Promise<void>;
  appendRelationships(list: Relationship[]): void;
  removeRelationshipsByIds(ids: readonly Id[]): void;
}

const CHANGE_KEYS = ["type", "bidirectional", "controlX", "controlY", "startDx", "startDy", "endDx", "endDy"] as const;

// Only the newest list request may fill the list, and only while its project is current.
let latestLoad = 0;
// Per relationship, the newest update sent: an older answer must not undo a newer local change.
let updateSequence = 0;
const latestUpdate = new Map<Id, number>();

/** Forgets the pending list and update answers (tests start from a clean page). */
export function resetRelationshipRequests(): void {
  latestLoad++;
  latestUpdate.clear();
}

export function createArgsFrom(args: RelationshipArgs): CommandArgs["create_relationship"] {
  return {
    projectId: args.project_id,
    sourceId: args.source_id,
    targetId: args.target_id,
    type: args.type,
    bidirectional: args.bidirectional,
    controlX: args.control_x,
    controlY: args.control_y,
    startDx: args.start_dx ?? 0,
    startDy: args.start_dy ?? 0,
    endDx: args.end_dx ?? 0,
    endDy: args.end_dy ?? 0,
  };
}

export const useRelationshipStore = create<RelationshipState>()((set, get) => ({
  relationships: [],

  async loadRelationships(projectId) {
    const ticket = ++latestLoad;
    let relationships: Relationship[];
    try {
      relationships = await commands.listRelationships({ projectId });
    } catch (error) {
      console.error("Failed to load relationships:", error);
      return;
    }
    if (ticket !== latestLoad || !isCurrentProject(projectId)) {
      console.info(`[relationships] dropped the list of project ${projectId}: a newer load or another project is current`);
      return;
    }
    set({ relationships });
  },

  async createRelationship(args) {
    let relationship: Relationship;
    try {
      relationship = await commands.createRelationship(createArgsFrom(args));
    } catch (error) {
      console.error("Failed to create relationship:", error);
      throw error;
    }
    if (isCurrentProject(args.project_id)) set({ relationships: [...get().relationships, relationship] });
    else console.info(`[relationships] created relationship ${relationship.id} belongs to a project that is no longer open`);
    return relationship;
  },

  async updateRelationship(id, changes) {
    const sent: CommandArgs["update_relationship"] = { id };
    for (const key of CHANGE_KEYS) if (changes[key] !== undefined) Object.assign(sent, { [key]: changes[key] });
    set({
      relationships: get().relationships.map((relationship) =>
        relationship.id === id ? { ...relationship, ...changes } : relationship,
      ),
    });
    const ticket = ++updateSequence;
    latestUpdate.set(id, ticket);
    try {
      const answer = await commands.updateRelationship(sent);
      if (latestUpdate.get(id) !== ticket) return;
      set({
        relationships: get().relationships.map((relationship) => (relationship.id === id ? answer : relationship)),
      });
    } catch (error) {
      console.error("Failed to update relationship:", error);
    } finally {
      if (latestUpdate.get(id) === ticket) latestUpdate.delete(id);
    }
  },

  async deleteRelationship(id) {
    set({ relationships: get().relationships.filter((relationship) => relationship.id !== id) });
    try {
      await commands.deleteRelationship({ id });
    } catch (error) {
      console.error("Failed to delete relationship:", error);
    }
  },

  appendRelationships(list) {
    set({ relationships: [...get().relationships, ...list] });
  },

  removeRelationshipsByIds(ids) {
    if (ids.length === 0) return;
    const gone = new Set(ids);
    set({ relationships: get().relationships.filter((relationship) => !gone.has(relationship.id)) });
  },
}));
