// The nodes of the current project.

import { create } from "zustand";
import { invokeCommand } from "../bridge";
import type { AddNodeInput, FileNode, Id, NodePosition } from "../types";
import { isCurrentProject } from "./projectStore";
import { useRelationshipStore } from "./relationshipStore";

export interface NodeState {
  nodes: FileNode[];
  loadNodes(projectId: Id): Promise<void>;
  addNodes(projectId: Id, inputs: readonly AddNodeInput[]): Promise<FileNode[]>;
  updateNodePosition(id: Id, position: NodePosition): Promise<void>;
  updateNodePositionLocal(id: Id, position: NodePosition): void;
  renameNode(id: Id, displayName: string): Promise<FileNode>;
  deleteNodes(ids: readonly Id[]): Promise<void>;
  appendNodes(list: FileNode[]): void;
  removeNodesByIds(ids: readonly Id[]): void;
  replaceNode(node: FileNode): void;
  clear(): void;
}

// Only the newest list request may fill the list, and only while its project is current.
let latestLoad = 0;

/** Forgets the pending list answers (tests start from a clean page). */
export function resetNodeRequests(): void {
  latestLoad++;
}

/** The inputs as "add_nodes" takes them: nothing but path, position and display name. */
function addPayloadEntries(inputs: readonly AddNodeInput[]) {
  return inputs.map(({ path, posX, posY, displayName }) => ({ path, posX, posY, displayName }));
}

const nextFrame = (callback: () => void): unknown =>
  typeof requestAnimationFrame === "function" ? requestAnimationFrame(callback) : setTimeout(callback, 16);

export const useNodeStore = create<NodeState>()((set, get) => {
  const applyMoves = (moves: ReadonlyMap<Id, NodePosition>) => {
    if (moves.size === 0) return;
    const now = Date.now();
    set({
      nodes: get().nodes.map((node) => {
        const to = moves.get(node.id);
        return to ? { ...node, posX: to.x, posY: to.y, updatedAt: now } : node;
      }),
    });
  };

  // Drag moves reach the list at most once an animation frame: pointer events can come
  // faster than frames, and each update copies the list and redraws the map. The first
  // move of a frame goes at once; later ones wait for the next frame, newest wins.
  const pendingMoves = new Map<Id, NodePosition>();
  let frameOpen = false;
  const endFrame = () => {
    if (pendingMoves.size === 0) {
      frameOpen = false;
      return;
    }
    const moves = new Map(pendingMoves);
    pendingMoves.clear();
    applyMoves(moves);
    nextFrame(endFrame);
  };

  const moveLocally = (id: Id, position: NodePosition) => {
    pendingMoves.delete(id);
    applyMoves(new Map([[id, position]]));
  };

  const moveOnceAFrame = (id: Id, position: NodePosition) => {
    if (frameOpen) {
      pendingMoves.set(id, position);
      return;
    }
    frameOpen = true;
    applyMoves(new Map([[id, position]]));
    nextFrame(endFrame);
  };

  const removeWithRelationships = (ids: readonly Id[]) => {
    if (ids.length === 0) return;
    const gone = new Set(ids);
    set({ nodes: get().nodes.filter((node) => !gone.has(node.id)) });
    const relationships = useRelationshipStore.getState().relationships;
    useRelationshipStore.setState({
      relationships: relationships.filter((r) => !gone.has(r.sourceId) && !gone.has(r.targetId)),
    });
  };

  return {
    nodes: [],

    async loadNodes(projectId) {
      const ticket = ++latestLoad;
      const nodes = await invokeCommand<FileNode[]>("list_nodes", { projectId });
      if (ticket !== latestLoad || !isCurrentProject(projectId)) {
        console.info(`[nodes] dropped the list of project ${projectId}: a newer load or another project is current`);
        return;
      }
      pendingMoves.clear();
      set({ nodes });
    },

    async addNodes(projectId, inputs) {
      let created: FileNode[];
      try {
        created = await invokeCommand<FileNode[]>("add_nodes", {
          payload: { projectId, nodes: addPayloadEntries(inputs) },
        });
      } catch (error) {
        console.error("[nodes] addNodes failed", error);
        throw error;
      }
      if (isCurrentProject(projectId)) set({ nodes: [...get().nodes, ...created] });
      else console.info(`[nodes] added nodes belong to project ${projectId}, which is no longer open`);
      return created;
    },

    async updateNodePosition(id, position) {
      moveLocally(id, position);
      await invokeCommand<null>("update_node_position", { id, x: position.x, y: position.y });
    },

    updateNodePositionLocal(id, position) {
      moveOnceAFrame(id, position);
    },

    async renameNode(id, displayName) {
      const node = await invokeCommand<FileNode>("rename_node", { id, displayName });
      get().replaceNode(node);
      return node;
    },

    async deleteNodes(ids) {
      const results = await Promise.allSettled(ids.map((id) => invokeCommand<null>("delete_node", { id })));
      // Rows whose delete succeeded are gone from the database, whatever happened to the others.
      removeWithRelationships(ids.filter((_, index) => results[index].status === "fulfilled"));
      const failure = results.find((result): result is PromiseRejectedResult => result.status === "rejected");
      if (failure) throw failure.reason;
    },

    appendNodes(list) {
      set({ nodes: [...get().nodes, ...list] });
    },

    removeNodesByIds(ids) {
      if (ids.length === 0) return;
      const gone = new Set(ids);
      set({ nodes: get().nodes.filter((node) => !gone.has(node.id)) });
    },

    replaceNode(node) {
      set({ nodes: get().nodes.map((existing) => (existing.id === node.id ? node : existing)) });
    },

    clear() {
      latestLoad++;
      pendingMoves.clear();
      set({ nodes: [] });
    },
  };
});
