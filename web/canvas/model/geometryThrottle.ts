// Sends a relationship's changing geometry while it is dragged: at most one update per
// animation frame, at most one in flight per relationship, and always the last value once
// the drag ends, so the database ends up with the geometry the user last saw. It never
// drops the last value, not even after a failed update.

import type { Id } from "@contract";
import type { RelationshipChanges } from "./mapRecords";

export type SendUpdate = (id: Id, changes: RelationshipChanges) => unknown;

export interface FrameScheduler {
  request(callback: () => void): number;
  cancel(handle: number): void;
}

export const animationFrames: FrameScheduler = {
  request: (callback) => requestAnimationFrame(() => callback()),
  cancel: (handle) => cancelAnimationFrame(handle),
};

export interface GeometryThrottle {
  /** Records the newest value; it is sent on the next frame unless one is still in flight. */
  push(id: Id, changes: RelationshipChanges): void;
  /** The drag ended: the newest value goes out now, or as soon as the one in flight settles. */
  finish(id: Id, changes?: RelationshipChanges): void;
  /** Whether a value of the relationship has not been sent yet. */
  hasPending(id: Id): boolean;
  dispose(): void;
}

export function createGeometryThrottle(
  send: SendUpdate,
  frames: FrameScheduler = animationFrames,
  onIdle?: (id: Id) => void,
): GeometryThrottle {
  const pending = new Map<Id, RelationshipChanges>();
  const inFlight = new Set<Id>();
  const finishing = new Set<Id>();
  let frame: number | null = null;
  let disposed = false;

  const dispatch = (id: Id) => {
    const changes = pending.get(id);
    if (!changes || inFlight.has(id) || disposed) return;
    pending.delete(id);
    finishing.delete(id);
    inFlight.add(id);
    let settled: Promise<unknown>;
    try {
      settled = Promise.resolve(send(id, changes));
    } catch (error) {
      settled = Promise.reject(error);
    }
    settled
      .catch(() => undefined)
      .then(() => {
        inFlight.delete(id);
        if (!pending.has(id)) {
          onIdle?.(id);
          return;
        }
        if (finishing.has(id)) dispatch(id);
        else schedule();
      });
  };

  const schedule = () => {
    if (frame !== null || disposed) return;
    frame = frames.request(() => {
      frame = null;
      for (const id of [...pending.keys()]) dispatch(id);
    });
  };

  const merge = (id: Id, changes: RelationshipChanges) => pending.set(id, { ...pending.get(id), ...changes });

  return {
    push(id, changes) {
      merge(id, changes);
      schedule();
    },
    finish(id, changes) {
      if (changes) merge(id, changes);
      if (!pending.has(id)) return;
      finishing.add(id);
      dispatch(id);
    },
    hasPending: (id) => pending.has(id),
    dispose() {
      disposed = true;
      if (frame !== null) frames.cancel(frame);
      frame = null;
    },
  };
}
