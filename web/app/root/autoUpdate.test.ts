import { afterEach, describe, expect, it, vi } from "vitest";
import { create } from "zustand";
import { settle } from "../testing/fakeCommands";
import { createAutoUpdate, type AutoUpdateSettings } from "./autoUpdate";
import type { UpdateOperations } from "./updates";

afterEach(() => vi.restoreAllMocks());

/** Operations that record their calls; each answers when the test lets it. */
function operations(available = true) {
  const calls: string[] = [];
  const gates = { check: deferred<boolean>(), install: deferred<void>() };
  const ops: UpdateOperations = {
    check: () => (calls.push("check"), gates.check.promise),
    downloadAndInstall: (onProgress) => (calls.push(onProgress ? "install with progress" : "install"), gates.install.promise),
    relaunch: async () => void calls.push("relaunch"),
  };
  const answerCheck = async (value = available) => (gates.check.resolve(value), settle());
  const finishInstall = async () => (gates.install.resolve(), settle());
  return { ops, calls, gates, answerCheck, finishInstall };
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, fail) => ((resolve = ok), (reject = fail)));
  return { promise, resolve, reject };
}

const preferences = (state: Partial<AutoUpdateSettings> = {}) =>
  create<AutoUpdateSettings>()(() => ({ isLoading: true, autoUpdate: true, ...state }));

describe("the automatic update", () => {
  it("waits for the first load, then checks, installs without a progress readout and relaunches", async () => {
    const { ops, calls, answerCheck, finishInstall } = operations();
    const store = preferences();
    createAutoUpdate(ops).watch(store);
    expect(calls).toEqual([]);
    store.setState({ isLoading: false });
    expect(calls).toEqual(["check"]);
    await answerCheck();
    expect(calls).toEqual(["check", "install"]);
    await finishInstall();
    expect(calls).toEqual(["check", "install", "relaunch"]);
  });

  it("stops after a check that finds nothing", async () => {
    const { ops, calls, answerCheck } = operations(false);
    createAutoUpdate(ops).watch(preferences({ isLoading: false }));
    await answerCheck();
    expect(calls).toEqual(["check"]);
  });

  it("does nothing for the whole run when the first load finds auto-check off", async () => {
    const { ops, calls } = operations();
    const store = preferences({ autoUpdate: false });
    createAutoUpdate(ops).watch(store);
    store.setState({ isLoading: false });
    // Later loads (a project switch) and turning it on decide the next launch only.
    store.setState({ isLoading: true });
    store.setState({ isLoading: false, autoUpdate: true });
    await settle();
    expect(calls).toEqual([]);
  });

  it("runs once per run, whatever the loads and mounts", async () => {
    const { ops, calls, answerCheck } = operations(false);
    const store = preferences();
    const update = createAutoUpdate(ops);
    const first = update.watch(store);
    first();
    update.watch(store);
    store.setState({ isLoading: false });
    await answerCheck();
    store.setState({ isLoading: true });
    store.setState({ isLoading: false });
    update.watch(store);
    await settle();
    expect(calls).toEqual(["check"]);
  });

  it("turned off before the check answers: no download", async () => {
    const { ops, calls, answerCheck } = operations();
    const store = preferences({ isLoading: false });
    const update = createAutoUpdate(ops);
    update.watch(store);
    store.setState({ autoUpdate: false });
    await answerCheck();
    await update.finished();
    expect(calls).toEqual(["check"]);
  });

  it("turned off while installing: the install completes, the relaunch is skipped", async () => {
    const { ops, calls, answerCheck, finishInstall } = operations();
    const store = preferences({ isLoading: false });
    const update = createAutoUpdate(ops);
    update.watch(store);
    await answerCheck();
    store.setState({ autoUpdate: false });
    store.setState({ autoUpdate: true });
    await finishInstall();
    await update.finished();
    expect(calls).toEqual(["check", "install"]);
  });

  it.each([
    ["the check", "check"],
    ["the install", "install"],
  ] as const)("only logs a failure of %s", async (_case, failing) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { ops, calls, gates, answerCheck } = operations();
    const update = createAutoUpdate(ops);
    update.watch(preferences({ isLoading: false }));
    if (failing === "check") gates.check.reject("the release manifest is not valid JSON");
    else {
      await answerCheck();
      gates.install.reject("the release file does not match its signature");
    }
    await update.finished();
    expect(calls).not.toContain("relaunch");
    expect(error).toHaveBeenCalledWith("[update] auto-check failed", expect.any(String));
  });
});
