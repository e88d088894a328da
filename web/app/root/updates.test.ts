import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dispatchNativeEvent } from "../bridge";
import { settle, type FakeCommands } from "../testing/fakeCommands";
import { freshPage } from "../testing/freshPage";
import { registerPendingSave } from "./pendingSaves";
import { progressOf, UPDATE_DOWNLOAD_EVENT, updateErrorText, updateOperations } from "./updates";

let fake: FakeCommands;
beforeEach(() => {
  fake = freshPage();
});
afterEach(() => vi.restoreAllMocks());

const offered = { available: true, version: "0.2.0", currentVersion: "0.1.0", notes: null, pubDate: null };

describe("the update check", () => {
  it.each([
    ["no newer release", null, false],
    ["a newer release", offered, true],
    ["an answer that offers nothing", { available: false }, false],
  ])("%s", async (_case, answer, expected) => {
    fake.override("updater:check", () => answer);
    expect(await updateOperations.check()).toBe(expected);
  });

  it("passes the updater's error text on", async () => {
    fake.fail("updater:check", "the release manifest is malformed: no version");
    await expect(updateOperations.check()).rejects.toBe("the release manifest is malformed: no version");
  });
});

describe("download and install", () => {
  it("listens for the download's reports before starting it and stops listening after", async () => {
    const seen: unknown[] = [];
    fake.override("updater:download_and_install", () => {
      // The native side reports while the call runs, before it answers.
      dispatchNativeEvent(UPDATE_DOWNLOAD_EVENT, { event: "Started", contentLength: 10, downloaded: 0, percent: 0 });
      dispatchNativeEvent(UPDATE_DOWNLOAD_EVENT, { event: "Finished", downloaded: 10, percent: 100 });
      return null;
    });
    await updateOperations.downloadAndInstall((event) => seen.push(event));
    await settle();
    expect(fake.calls.map((call) => call.name)).toEqual(["event:listen", "updater:download_and_install", "event:unlisten"]);
    expect(seen.map((event) => (event as { event: string }).event)).toEqual(["Started", "Finished"]);
    dispatchNativeEvent(UPDATE_DOWNLOAD_EVENT, { event: "Progress", percent: 50 });
    expect(seen).toHaveLength(2);
  });

  it("stops listening when the install fails", async () => {
    fake.fail("updater:download_and_install", "the release file does not match its signature");
    await expect(updateOperations.downloadAndInstall(() => undefined)).rejects.toBe(
      "the release file does not match its signature",
    );
    await settle();
    expect(fake.callsOf("event:unlisten")).toEqual([{ event: UPDATE_DOWNLOAD_EVENT }]);
  });

  it("subscribes to nothing without a progress handler", async () => {
    fake.override("updater:download_and_install", () => null);
    await updateOperations.downloadAndInstall();
    expect(fake.calls.map((call) => call.name)).toEqual(["updater:download_and_install"]);
  });
});

describe("the relaunch", () => {
  it("writes the pending saves before the program restarts", async () => {
    const order: string[] = [];
    const release = registerPendingSave(async () => {
      await settle();
      order.push("saved");
    });
    fake.override("process:restart", () => {
      order.push("restart");
      return null;
    });
    await updateOperations.relaunch();
    release();
    expect(order).toEqual(["saved", "restart"]);
  });

  it("still restarts when a pending save fails (the failure is logged)", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const release = registerPendingSave(() => Promise.reject("disk full"));
    fake.override("process:restart", () => null);
    await updateOperations.relaunch();
    release();
    expect(fake.callsOf("process:restart")).toHaveLength(1);
  });
});

describe("reading a report and an error", () => {
  it.each([
    [{ event: "Progress", percent: 42.6 }, 42.6],
    [{ progress: 17 }, 17],
    [{ percent: 30, progress: 90 }, 30],
    [{ event: "Progress", chunkLength: 100, downloaded: 300 }, null],
    [{ percent: "50" }, null],
    [{ percent: Number.NaN }, null],
    [null, null],
  ])("%j gives %j", (event, expected) => {
    expect(progressOf(event)).toBe(expected);
  });

  it("shows an error object's message and any other value as text", () => {
    expect(updateErrorText(new Error("network down"))).toBe("network down");
    expect(updateErrorText("plain text")).toBe("plain text");
  });
});
