import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Viewport } from "../../canvas/model";
import { MoveNodesCommand } from "../history/entries";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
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

describe("hydration", () => {
  it("opens the first listed project with its viewport, nodes and relationships", async () => {
    const project = fake.seedProject({ zoom: 1.25, pan: { x: 30, y: -40 }, gridVisible: false });
    const [a, b] = [fake.seedNode(project.id, "/a"), fake.seedNode(project.id, "/b")];
    fake.seedRelationship(project.id, a.id, b.id);
    const apply = vi.fn();
    renderHook(() => useRootLike(apply));
    await loadList();
    expect(apply).toHaveBeenLastCalledWith({ zoom: 1.25, pan: { x: 30, y: -40 }, gridVisible: false });
    expect(useNodeStore.getState().nodes).toHaveLength(2);
    expect(useRelationshipStore.getState().relationships).toHaveLength(1);
  });

  it("keeps the undo history, the lists and the view when a viewport save answers", async () => {
    vi.useFakeTimers();
    const project = fake.seedProject();
    const node = fake.seedNode(project.id, "/a");
    const apply = vi.fn();
    const { result } = renderHook(() => useRootLike(apply));
    await loadList();
    const appliedBefore = apply.mock.calls.length;
    const listsBefore = fake.callsOf("list_nodes").length;
    const move = new MoveNodesCommand([{ id: node.id, x: 0, y: 0 }]);
    act(() => useHistoryStore.getState().push(move));

    act(() => result.current.schedule(project.id, { zoom: 2, pan: { x: 5, y: 6 }, gridVisible: true }));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1000);
    });
    expect(fake.projects.get(project.id)).toMatchObject({ zoom: 2, pan: { x: 5, y: 6 } });
    // The store holds the answer, but nothing was reloaded or forgotten.
    expect(useProjectStore.getState().projects[0]).toMatchObject({ zoom: 2 });
    expect(fake.callsOf("list_nodes")).toHaveLength(listsBefore);
    expect(apply).toHaveBeenCalledTimes(appliedBefore);
    expect(useHistoryStore.getState().past).toEqual([move]);
  });

  it("reloads and forgets the history when another project becomes current, and empties without one", async () => {
    const first = fake.seedProject({ name: "First" });
    const second = fake.seedProject({ name: "Second", zoom: 0.5 });
    fake.seedNode(second.id, "/second");
    const apply = vi.fn();
    renderHook(() => useRootLike(apply));
    await loadList();
    act(() => useHistoryStore.getState().push(new MoveNodesCommand([])));
    await act(async () => {
      useProjectStore.getState().setCurrentProject(useProjectStore.getState().currentProjectId === first.id ? second.id : first.id);
      await settle();
    });
    expect(useHistoryStore.getState().canUndo).toBe(false);
    await act(async () => {
      await useProjectStore.getState().deleteProject(first.id);
      await useProjectStore.getState().deleteProject(second.id);
      await settle();
    });
    expect(apply).toHaveBeenLastCalledWith({ zoom: 0.7, pan: { x: 0, y: 0 }, gridVisible: true });
    expect(useNodeStore.getState().nodes).toEqual([]);
  });
});
