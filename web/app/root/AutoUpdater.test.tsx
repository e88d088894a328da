import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { settle, type FakeCommands } from "../testing/fakeCommands";

let fake: FakeCommands;
beforeEach(() => {
  vi.resetModules();
});
afterEach(cleanup);

// A fresh page module each time: the page's one automatic update is a module of its own.
async function page() {
  const { freshPage: fresh } = await import("../testing/freshPage");
  fake = fresh();
  const { AutoUpdater } = await import("./AutoUpdater");
  const { usePreferencesStore } = await import("../stores/preferencesStore");
  const { afterFirstPaint } = await import("./firstPaint");
  // The frames after which the launch's own wait is over too.
  const painted = () => act(() => afterFirstPaint());
  return { AutoUpdater, usePreferencesStore, painted };
}

describe("AutoUpdater", () => {
  it("renders nothing and checks once at launch with auto-check stored on, for two mounts", async () => {
    const { AutoUpdater, usePreferencesStore, painted } = await page();
    fake.override("updater:check", () => null);
    const { container } = render(
      <>
        <AutoUpdater />
        <AutoUpdater />
      </>,
    );
    expect(container.innerHTML).toBe("");
    await act(() => usePreferencesStore.getState().loadPreferences());
    await act(() => usePreferencesStore.getState().loadPreferences());
    await painted();
    await act(() => settle());
    expect(fake.callsOf("updater:check")).toHaveLength(1);
  });

  it("starts the check only once the first picture is painted", async () => {
    const { AutoUpdater, usePreferencesStore, painted } = await page();
    fake.override("updater:check", () => null);
    render(<AutoUpdater />);
    await act(() => usePreferencesStore.getState().loadPreferences());
    await act(() => settle());
    expect(fake.callsOf("updater:check")).toHaveLength(0);
    await painted();
    await act(() => settle());
    expect(fake.callsOf("updater:check")).toHaveLength(1);
  });

  it("asks the updater nothing at all with auto-check stored off", async () => {
    const { AutoUpdater, usePreferencesStore, painted } = await page();
    fake.preferences.set("auto_update_on_launch", "false");
    render(<AutoUpdater />);
    await act(() => usePreferencesStore.getState().loadPreferences());
    await painted();
    await act(() => settle());
    expect(fake.calls.filter((call) => call.name.startsWith("updater:") || call.name.startsWith("process:"))).toEqual([]);
  });
});
