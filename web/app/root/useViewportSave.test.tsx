import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Viewport } from "../../canvas/model";
import { useProjectStore } from "../stores/projectStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { settle } from "../testing/fakeCommands";
import { freshPage } from "../testing/freshPage";
import { useHydration } from "./useHydration";
import { useViewportSave } from "./useViewportSave";

let fake: FakeCommands;

function useRootLike(apply: (viewport: Viewport) => void) {
  const projects = useProjectStore((state) => state.projects);
  const currentId = useProjectStore((state) => state.currentProjectId);
  const project = projects.find((candidate) => candidate.id === currentId) ?? null;
  useHydration(project, apply);
  return useViewportSave();
}

async function loadList() {
  await act(async () => {
    await useProjectStore.getState().loadProjects();
    await settle();
  });
}

beforeEach(() => {
  fake = freshPage();
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("viewport save", () => {
  it("saves only the last of a burst of changes, to the project it was made in", async () => {
    vi.useFakeTimers();
    const a = fake.seedProject({ name: "A" });
    const b = fake.seedProject({ name: "B" });
    const { result } = renderHook(() => useRootLike(vi.fn()));
    await loadList();
    act(() => {
      result.current.schedule(a.id, { zoom: 1, pan: { x: 1, y: 1 }, gridVisible: true });
      result.current.schedule(a.id, { zoom: 1.5, pan: { x: 2, y: 2 }, gridVisible: false });
    });
    act(() => useProjectStore.getState().setCurrentProject(b.id));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1000);
    });
    expect(fake.callsOf("update_project_viewport")).toEqual([
      { payload: { id: a.id, zoom: 1.5, panX: 2, panY: 2, gridVisible: false } },
    ]);
  });
});
