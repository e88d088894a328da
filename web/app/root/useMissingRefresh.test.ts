import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { settle } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import { useMissingRefresh } from "./useMissingRefresh";

afterEach(() => vi.restoreAllMocks());

const windowFocused = () =>
  act(async () => {
    window.dispatchEvent(new FocusEvent("focus"));
    await settle();
  });

describe("missing marks on coming back to the window", () => {
  it("takes the disk's missing flags when the window gets the focus, until the root goes away", async () => {
    const fake = freshPage();
    const project = openProject(fake);
    const node = fake.seedNode(project.id, "/docs/a.pdf");
    useNodeStore.setState({ nodes: [node] });
    const { unmount } = renderHook(() => useMissingRefresh());

    fake.missingPaths.add(node.filePath);
    await windowFocused();
    expect(useNodeStore.getState().nodes[0].missing).toBe(true);

    unmount();
    fake.missingPaths.delete(node.filePath);
    await windowFocused();
    expect(useNodeStore.getState().nodes[0].missing).toBe(true);
  });

  it("asks nothing while no project is open", async () => {
    const fake = freshPage();
    expect(useProjectStore.getState().currentProjectId).toBeNull();
    renderHook(() => useMissingRefresh());
    await windowFocused();
    expect(fake.callsOf("list_nodes")).toEqual([]);
  });
});
