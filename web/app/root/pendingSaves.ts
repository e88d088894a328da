// The delayed saves of the page that have not been written yet: an edit waiting for its
// timer, or a save waiting for its answer. Before the window goes away the root asks every
// one of them to write at once and waits for them all. It never cancels a save and never
// lets one failure keep the others from being written.

export type FlushSave = () => Promise<void>;

const waiting = new Set<{ flush: FlushSave }>();

/** Holds a pending save until the returned release is called; releasing twice is harmless. */
export function registerPendingSave(flush: FlushSave): () => void {
  const entry = { flush };
  waiting.add(entry);
  return () => {
    waiting.delete(entry);
  };
}

/** Writes every pending save now and settles once each has answered, failed or not. */
export async function flushPendingSaves(): Promise<void> {
  const runs = [...waiting].map((entry) => {
    try {
      return entry.flush();
    } catch (error) {
      return Promise.reject(error);
    }
  });
  const results = await Promise.allSettled(runs);
  for (const result of results) {
    if (result.status === "rejected") console.error("[saves] a pending save failed while flushing", result.reason);
  }
}
