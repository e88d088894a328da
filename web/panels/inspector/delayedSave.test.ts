import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createDelayedSave, SAVE_DELAY_MS } from "./delayedSave";

interface Held {
  flush(): Promise<void>;
  released: boolean;
}

/** A registry that records what the save holds, as the page's pending saves would. */
function registry() {
  const held: Held[] = [];
  const register = (flush: () => Promise<void>) => {
    const entry: Held = { flush, released: false };
    held.push(entry);
    return () => {
      entry.released = true;
    };
  };
  const active = () => held.filter((entry) => !entry.released);
  return { register, held, active };
}

/** A save whose answer the test gives. */
function answerable() {
  const answers: Array<{ ok(): void; fail(): void }> = [];
  const save = vi.fn(
    () =>
      new Promise<void>((resolve, reject) => answers.push({ ok: resolve, fail: () => reject(new Error("refused")) })),
  );
  return { save, answers };
}

const flushMicrotasks = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("delayed save", () => {
  it("sends only the last of a burst of edits, a second after that last edit", () => {
    const { register } = registry();
    const delayed = createDelayedSave(register);
    const first = vi.fn(async () => {});
    const last = vi.fn(async () => {});
    delayed.schedule(first, () => {});
    vi.advanceTimersByTime(SAVE_DELAY_MS - 1);
    delayed.schedule(last, () => {});
    vi.advanceTimersByTime(SAVE_DELAY_MS - 1);
    expect(last).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(first).not.toHaveBeenCalled();
    expect(last).toHaveBeenCalledTimes(1);
  });

  it("tells the outcome only to the newest edit: an older answer arriving late changes no status", async () => {
    const { register } = registry();
    const delayed = createDelayedSave(register);
    const { save, answers } = answerable();
    const olderSettled = vi.fn();
    const newerSettled = vi.fn();
    delayed.schedule(save, olderSettled);
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    delayed.schedule(save, newerSettled);
    answers[0].ok();
    await flushMicrotasks();
    expect(olderSettled).not.toHaveBeenCalled();
    expect(delayed.waiting()).toBe(true);

    vi.advanceTimersByTime(SAVE_DELAY_MS);
    answers[1].fail();
    await flushMicrotasks();
    expect(newerSettled).toHaveBeenCalledWith(false);
    expect(delayed.waiting()).toBe(false);
  });

  it("is held from the edit until its answer; a flush sends the armed save at once and waits for it", async () => {
    const { register, active } = registry();
    const delayed = createDelayedSave(register);
    const { save, answers } = answerable();
    const settled = vi.fn();
    expect(active()).toHaveLength(0);
    delayed.schedule(save, settled);
    delayed.schedule(save, settled);
    expect(active()).toHaveLength(1);

    let flushed = false;
    const flushing = active()[0].flush().then(() => (flushed = true));
    expect(save).toHaveBeenCalledTimes(1);
    await flushMicrotasks();
    expect(flushed).toBe(false);

    answers[0].ok();
    await flushing;
    expect(settled).toHaveBeenCalledWith(true);
    expect(active()).toHaveLength(0);
    // The flushed save does not go a second time when its old timer would have fired.
    vi.advanceTimersByTime(SAVE_DELAY_MS * 2);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it("sends at once on request, dropping the armed save, and a throwing save counts as a failure", async () => {
    const { register, active } = registry();
    const delayed = createDelayedSave(register);
    const armed = vi.fn(async () => {});
    delayed.schedule(armed, () => {});
    const settled = vi.fn();
    delayed.sendNow(() => {
      throw new Error("no bridge");
    }, settled);
    await flushMicrotasks();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    expect(armed).not.toHaveBeenCalled();
    expect(settled).toHaveBeenCalledWith(false);
    expect(active()).toHaveLength(0);
  });
});
