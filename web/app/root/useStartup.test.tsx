import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import type { FakeCommands } from "../testing/fakeCommands";
import { settle } from "../testing/fakeCommands";
import { freshPage } from "../testing/freshPage";
import type { Id } from "../types";
import { beginFirstReads, takeFirstReads } from "./firstReads";
import { useHydration } from "./useHydration";
import { useStartup } from "./useStartup";

let fake: FakeCommands;

function useRoutine() {
  const currentId = useProjectStore((state) => state.currentProjectId);
  useStartup(currentId as Id | null, () => undefined);
}

function useOpenedProject() {
  const projects = useProjectStore((state) => state.projects);
  const currentId = useProjectStore((state) => state.currentProjectId);
  useHydration(projects.find((project) => project.id === currentId) ?? null, () => undefined);
}

const lists = () => [fake.callsOf("list_nodes").length, fake.callsOf("list_relationships").length];

const reads = () => ({
  preferences: fake.callsOf("get_app_preference").length,
  projects: fake.callsOf("list_projects").length,
});

beforeEach(() => {
  fake = freshPage();
  takeFirstReads();
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  takeFirstReads();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("the start-up's first reads", () => {
  it("are sent once when begun before the render, and afresh when the current project changes", async () => {
    fake.seedProject({ name: "First" });
    fake.seedProject({ name: "Second" });
    await act(async () => {
      await beginFirstReads(400);
    });
    const begun = reads();
    expect(begun.projects).toBe(1);
    expect(begun.preferences).toBeGreaterThan(0);
    expect(useProjectStore.getState().projects).toHaveLength(2);

    renderHook(() => useRoutine());
    await act(() => settle());
    expect(reads()).toEqual(begun);

    await act(async () => {
      const { projects, currentProjectId } = useProjectStore.getState();
      useProjectStore.getState().setCurrentProject(projects.find((project) => project.id !== currentProjectId)!.id);
      await settle();
    });
    expect(reads()).toEqual({ preferences: 2 * begun.preferences, projects: 2 });
  });

  it("are read by the routine itself when nothing was begun", async () => {
    fake.seedProject();
    renderHook(() => useRoutine());
    await act(() => settle());
    expect(reads().projects).toBeGreaterThanOrEqual(1);
    expect(reads().preferences).toBeGreaterThan(0);
  });

  it("report a failed project list begun before the render when the routine takes it", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    fake.fail("list_projects", "Failed to open database: unable to open");
    await act(async () => {
      await beginFirstReads(400);
    });
    renderHook(() => useRoutine());
    await act(() => settle());
    const reported = error.mock.calls.filter(([tag]) => tag === "[projects] initial load failed");
    expect(reported).toEqual([["[projects] initial load failed", "Failed to open database: unable to open"]]);
  });

  it("let the render go on after the wait when an answer is held back", async () => {
    vi.useFakeTimers();
    const held = fake.hold("list_projects");
    let settled = false;
    void beginFirstReads(400).then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(399);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBe(true);
    await held.done();
  });

  it("load the first project's nodes and relationships once, for its hydration to take", async () => {
    const first = fake.seedProject({ name: "First" });
    fake.seedProject({ name: "Second" });
    await act(async () => {
      await beginFirstReads(400);
    });
    const opened = useProjectStore.getState().currentProjectId!;
    expect(lists()).toEqual([1, 1]);

    renderHook(() => useOpenedProject());
    await act(() => settle());
    expect(lists()).toEqual([1, 1]);

    await act(async () => {
      useProjectStore.getState().setCurrentProject(opened === first.id ? opened + 1 : first.id);
      await settle();
    });
    expect(lists()).toEqual([2, 2]);
    expect(useNodeStore.getState().nodes).toEqual([]);
    expect(useRelationshipStore.getState().relationships).toEqual([]);
  });

  it("report a failed first node list when hydration takes it", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    fake.seedProject();
    fake.fail("list_nodes", "Failed to list nodes: disk I/O error", { times: 1 });
    await act(async () => {
      await beginFirstReads(400);
    });
    renderHook(() => useOpenedProject());
    await act(() => settle());
    expect(error.mock.calls.filter(([tag]) => tag === "[nodes] load failed")).toEqual([
      ["[nodes] load failed", "Failed to list nodes: disk I/O error"],
    ]);
    expect(lists()).toEqual([1, 1]);
  });
});
