import { PAGE_EVENTS } from "@contract";
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createDelayedSave } from "../../panels/inspector/delayedSave";
import { dispatchNativeEvent } from "../bridge";
import { settle, type FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import { saveProjectNotes } from "./inspectorSaves";
import { registerPendingSave } from "./pendingSaves";
import { useExitFlush } from "./useExitFlush";
import { useViewportSave } from "./useViewportSave";

let fake: FakeCommands;

beforeEach(() => {
  fake = freshPage();
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

function mountRoot() {
  return renderHook(() => {
    useExitFlush();
    return useViewportSave();
  });
}

async function askToFlush() {
  await act(async () => {
    dispatchNativeEvent(PAGE_EVENTS.flushPendingSaves, {});
    await settle();
  });
}

const names = () => fake.calls.map((call) => call.name).filter((name) => !name.startsWith("event:"));

describe("the flush before the app ends", () => {
  it("writes the armed notes and viewport at once and answers only after both are stored", async () => {
    const project = openProject(fake, { notes: "old" });
    const root = mountRoot();
    await act(settle);
    const notes = createDelayedSave(registerPendingSave);
    notes.schedule(() => saveProjectNotes(project.id, "typed just before quitting"), () => {});
    root.result.current.schedule(project.id, { zoom: 2, pan: { x: 30, y: -4 }, gridVisible: false });
    const heldNotes = fake.hold("update_project_notes");

    await askToFlush();
    // Neither save waited for its timer; the answer waits for the held one.
    expect(names()).toEqual(["update_project_notes", "update_project_viewport"]);

    await act(() => heldNotes.done());
    expect(names()).toEqual(["update_project_notes", "update_project_viewport", "pending_saves_flushed"]);
    expect(fake.projects.get(project.id)).toMatchObject({ notes: "typed just before quitting", zoom: 2, pan: { x: 30, y: -4 } });
    root.unmount();
  });

  it.each([
    { situation: "nothing is pending", pending: false, fails: false },
    { situation: "the pending save fails", pending: true, fails: true },
  ])("still answers when $situation", async ({ pending, fails }) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const project = openProject(fake);
    const root = mountRoot();
    await act(settle);
    if (fails) fake.fail("update_project_viewport", "Project not found");
    if (pending) root.result.current.schedule(project.id, { zoom: 1.5, pan: { x: 0, y: 0 }, gridVisible: true });
    await askToFlush();
    expect(fake.callsOf("pending_saves_flushed")).toHaveLength(1);
    if (fails) expect(error).toHaveBeenCalledWith("[viewport] persist failed", "Project not found");
    root.unmount();
  });

  it("stops answering once the root is gone", async () => {
    const root = mountRoot();
    await act(settle);
    root.unmount();
    await act(settle);
    expect(fake.callsOf("event:unlisten")).toEqual([{ event: PAGE_EVENTS.flushPendingSaves }]);
    await askToFlush();
    expect(fake.callsOf("pending_saves_flushed")).toHaveLength(0);
  });
});
