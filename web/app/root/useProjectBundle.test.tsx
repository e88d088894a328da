import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useDialogStore } from "../stores/dialogStore";
import { useNodeStore } from "../stores/nodeStore";
import { settle, type FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import { useProjectBundle } from "./useProjectBundle";

let fake: FakeCommands;

beforeEach(() => {
  fake = freshPage();
  vi.spyOn(window, "alert").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("the project file as the root runs it", () => {
  it("ignores an import request while one is waiting in its dialog or running", async () => {
    const dialog = fake.hold("dialog:open");
    fake.override("dialog:open", () => null);
    const { result } = renderHook(() => useProjectBundle());
    act(() => result.current.startImport());
    act(() => result.current.startImport());
    expect(fake.callsOf("dialog:open")).toHaveLength(1);
    await dialog.done();
    act(() => result.current.startImport());
    await settle();
    expect(fake.callsOf("dialog:open")).toHaveLength(2);

    useDialogStore.setState({ importBusy: true });
    act(() => result.current.startImport());
    await settle();
    expect(fake.callsOf("dialog:open")).toHaveLength(2);
  });

  it("puts the imported cards on the map once, from the reload that ends the import", async () => {
    const file = (id: number, name: string) => ({ nodeId: id, path: `/old/${name}`, isDir: false, contentBase64: btoa(name) });
    const card = (id: number) => ({ id, posX: id, posY: 0, displayName: null, notes: null, tags: null });
    const text = JSON.stringify({ project: { name: "Plan" }, nodes: [card(1), card(2)], relationships: [], files: [file(1, "a"), file(2, "b")] });
    fake.override("dialog:open", (args) => (args.directory ? "/home/me/out" : "/home/me/in.corvanta"));
    fake.override("fs:read_text_file", () => ({ size: text.length, rid: null, data: btoa(text) }));
    fake.override("path:join", (args) => (args.paths as string[]).join("/"));
    const lists: string[][] = [];
    const unsubscribe = useNodeStore.subscribe((state) => lists.push(state.nodes.map((node) => node.filePath)));
    const { result } = renderHook(() => useProjectBundle());
    act(() => result.current.startImport());
    await vi.waitFor(() => expect(fake.callsOf("list_relationships")).toHaveLength(1));
    await settle();
    unsubscribe();
    expect(useDialogStore.getState().importBusy).toBe(false);
    expect(window.alert).not.toHaveBeenCalled();
    expect(new TextDecoder().decode(fake.writtenFiles.get("/home/me/out/Plan/b"))).toBe("b");
    // The reload answers the newest first.
    expect(lists).toEqual([["/home/me/out/Plan/b", "/home/me/out/Plan/a"]]);
  });

  it("closes the dialog and holds the shared processing flag while the file is saved", async () => {
    const project = openProject(fake, { name: "Plan" });
    // A name outside ASCII shows that the file is written as UTF-8.
    const bundle = { version: 1, exportedAt: 3, project: { name: "Plän ✓" }, nodes: [], relationships: [], files: [] };
    fake.override("export_project_bundle", () => bundle);
    fake.override("path:resolve_directory", () => "/home/me/Downloads");
    fake.override("path:join", (args) => (args.paths as string[]).join("/"));
    fake.override("dialog:save", () => "/home/me/Plan.corvanta");
    const saving = fake.hold("dialog:save");
    const { result } = renderHook(() => useProjectBundle());
    act(() => result.current.openExport());
    expect(result.current.dialog.open).toBe(true);

    act(() => result.current.dialog.onConfirm({ includeLabels: true, includeTags: false, includeNotes: true }));
    expect(result.current.dialog.open).toBe(false);
    await vi.waitFor(() => expect(saving.pending).toBe(1));
    expect(result.current.dialog.isProcessing).toBe(true);
    expect(fake.callsOf("export_project_bundle")).toEqual([
      { projectId: project.id, includeLabels: true, includeTags: false, includeNotes: true },
    ]);
    await act(() => saving.done());
    await vi.waitFor(() => expect(result.current.dialog.isProcessing).toBe(false));
    const written = fake.writtenFiles.get("/home/me/Plan.corvanta");
    expect(new TextDecoder().decode(written)).toBe(JSON.stringify(bundle, null, 2));
    expect(window.alert).not.toHaveBeenCalled();
  });
});
