import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { GenerateTimelineDialog, GenerateTreeDialog } from "../../dialogs/views";
import { useNodeStore } from "../stores/nodeStore";
import { useViewDialogStore } from "../stores/viewDialogStore";
import { settle, type FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Project } from "../types";
import { useViewDialogs } from "./useViewDialogs";
import { viewMenuHandlers } from "./viewActions";

let fake: FakeCommands;
let project: Project;
let folder: FileNode;

function Dialogs() {
  const dialogs = useViewDialogs();
  return (
    <>
      <GenerateTimelineDialog {...dialogs.timeline} />
      <GenerateTreeDialog {...dialogs.tree} />
    </>
  );
}

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  folder = fake.seedNode(project.id, "/case", { fileType: "FOLDER" });
  fake.putFolder("/case", [{ name: "a.txt" }, { name: "b.txt" }]);
  useNodeStore.setState({ nodes: [folder] });
  vi.spyOn(window, "alert").mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe("the view dialogs as the root shows them", () => {
  it("disable Generate while the command runs and close once it has answered", async () => {
    render(<Dialogs />);
    act(() => viewMenuHandlers.onGenerateTree(folder));
    const held = fake.hold("generate_tree_view");
    fireEvent.click(screen.getByText("Left ←"));
    fireEvent.click(screen.getByText("Generate Tree"));
    await act(() => settle());
    const button = screen.getByText("Generate Tree") as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    fireEvent.click(button);
    expect(fake.callsOf("generate_tree_view")).toEqual([
      { payload: { projectId: project.id, rootNodeId: folder.id, direction: "left" } },
    ]);
    await act(() => held.done());
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(useNodeStore.getState().nodes.map((node) => node.filePath)).toEqual(["/case", "/case/a.txt", "/case/b.txt"]);
  });

  it("forget the folder on a press outside, and open again with the defaults", async () => {
    render(<Dialogs />);
    act(() => viewMenuHandlers.onGenerateTimeline(folder));
    fireEvent.change(screen.getByLabelText("Sort Files By"), { target: { value: "created" } });
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(screen.getByRole("dialog", { name: "Generate Timeline View" })).toBeTruthy();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(useViewDialogStore.getState().timeline.folder).toBeNull();

    act(() => viewMenuHandlers.onGenerateTimeline(folder));
    expect((screen.getByLabelText("Sort Files By") as HTMLSelectElement).value).toBe("modified");
    fireEvent.click(screen.getByText("Generate Timeline"));
    await act(() => settle());
    expect(fake.callsOf("generate_timeline_view")).toEqual([
      { payload: { projectId: project.id, rootNodeId: folder.id, sortBy: "modified", direction: "right" } },
    ]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
