// The nodes of the current project.

import { create } from "zustand";
import { commands } from "../commands";
import type { NodePosition } from "../../canvas/model";
import type { AddNodeInput, FileNode, Id } from "../types";
import { isCurrentProject } from "./projectStore";
import { useRelationshipStore } from "./relationshipStore";

export interface NodeState {
  nodes: FileNode[];
  loadNodes(projectId: Id): Promise<void>;
  /**
   * Takes the "missing" flags of a fresh list into the store, unless a newer list or another
   * project came first; answers that fresh list either way.
   */
  refreshMissing(projectId: Id): Promise<FileNode[]>;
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
// A missing-flag refresh is older than any later load or refresh.
let latestLoad = 0;
let latestRefresh = 0;

/** Forgets the pending list answers (tests start from a clean page). */
export function resetNodeRequests(): void {
  latestLoad++;
  latestRefresh++;
}

/**
 * The nodes with the "missing" flags of a fresh list; everything else stays as the page has
 * it. Only a node whose flag changed becomes a new record, and with no change the same list
 * comes back, so the cards that did not change are not drawn again.
 */
export function withMissingFlags(nodes: FileNode[], listed: readonly FileNode[]): FileNode[] {
  const missing = new Map<Id, boolean>();
  for (const node of listed) missing.set(node.id, node.missing);
  let changed = false;
  const next = nodes.map((node) => {
    const flag = missing.get(node.id);
    if (flag === undefined || flag === node.missing) return node;
    changed = true;
    return { ...node, missing: flag };
  });
  return changed ? next : nodes;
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
      latestRefresh++;
      const nodes = await commands.listNodes({ projectId });
      if (ticket !== latestLoad || !isCurrentProject(projectId)) {
        console.info(`[nodes] dropped the list of project ${projectId}: a newer load or another project is current`);
        return;
      }
      pendingMoves.clear();
      set({ nodes });
    },

    async refreshMissing(projectId) {
      const ticket = ++latestRefresh;
      const listed = await commands.listNodes({ projectId });
      if (ticket !== latestRefresh || !isCurrentProject(projectId)) {
        console.info(`[nodes] dropped the missing flags of project ${projectId}: a newer list or another project is current`);
        return listed;
      }
      const nodes = get().nodes;
      const next = withMissingFlags(nodes, listed);
      if (next !== nodes) set({ nodes: next });
      return listed;
    },

    async addNodes(projectId, inputs) {
      let created: FileNode[];
      try {
        created = await commands.addNodes({ payload: { projectId, nodes: addPayloadEntries(inputs) } });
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
      await commands.updateNodePosition({ id, x: position.x, y: position.y });
    },

    updateNodePositionLocal(id, position) {
      moveOnceAFrame(id, position);
    },

    async renameNode(id, displayName) {
      const node = await commands.renameNode({ id, displayName });
      get().replaceNode(node);
      return node;
    },

    async deleteNodes(ids) {
      const results = await Promise.allSettled(ids.map((id) => commands.deleteNode({ id })));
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
      latestRefresh++;
      pendingMoves.clear();
      set({ nodes: [] });
    },
  };
});
