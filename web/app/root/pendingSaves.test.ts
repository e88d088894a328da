import { afterEach, describe, expect, it, vi } from "vitest";
import { flushPendingSaves, registerPendingSave } from "./pendingSaves";

const releases: Array<() => void> = [];
const hold = (flush: () => Promise<void>) => {
  const release = registerPendingSave(flush);
  releases.push(release);
  return release;
};

afterEach(() => {
  releases.splice(0).forEach((release) => release());
  vi.restoreAllMocks();
});

describe("pending saves", () => {
  it("waits for every held save's answer, and a failing or throwing one keeps no other from being written", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const written: string[] = [];
    let answerSlow!: () => void;
    hold(() => new Promise<void>((resolve) => (answerSlow = resolve)).then(() => void written.push("slow")));
    hold(() => Promise.reject(new Error("disk full")));
    hold(() => {
      throw new Error("thrown before any promise");
    });
    hold(async () => void written.push("fast"));

    let settled = false;
    const flushing = flushPendingSaves().then(() => (settled = true));
    await Promise.resolve();
    await Promise.resolve();
    expect(written).toEqual(["fast"]);
    expect(settled).toBe(false);

    answerSlow();
    await flushing;
    expect(written).toEqual(["fast", "slow"]);
    expect(console.error).toHaveBeenCalledTimes(2);
  });

  it("asks nothing of a released save, and releasing twice leaves the others held", async () => {
    const kept = vi.fn(async () => {});
    const gone = vi.fn(async () => {});
    hold(kept);
    const release = hold(gone);
    release();
    release();
    await flushPendingSaves();
    expect(gone).not.toHaveBeenCalled();
    expect(kept).toHaveBeenCalledTimes(1);
  });

  it("settles at once with nothing held", async () => {
    await expect(flushPendingSaves()).resolves.toBeUndefined();
  });
});
