import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { flushPendingSaves, registerPendingSave } from "../../app/root/pendingSaves";
import type { FileNode } from "../../app/types";
import { aNode, answeredLater, aRelationship, panelProps } from "./fixture";
import { InspectorPanel, type InspectorPanelProps } from "./InspectorPanel";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function showing(node: FileNode, overrides: Partial<InspectorPanelProps> = {}) {
  const props = panelProps({ selectedNodes: [node], allNodes: [node], ...overrides });
  const view = render(<InspectorPanel {...props} />);
  const reshow = (more: Partial<InspectorPanelProps>) => {
    Object.assign(props, more);
    view.rerender(<InspectorPanel {...props} />);
  };
  return { props, reshow };
}

const wait = (ms: number) =>
  act(() => {
    vi.advanceTimersByTime(ms);
  });
const answers = () => act(async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
});
const notesField = () => screen.getByTestId("inspector-notes") as HTMLTextAreaElement;
const tagInput = () => screen.getByTestId("inspector-tag-input") as HTMLInputElement;
const chips = () => screen.queryAllByTestId("inspector-tag").map((chip) => chip.textContent);
const enterTags = (text: string) => {
  fireEvent.change(tagInput(), { target: { value: text } });
  return fireEvent.keyDown(tagInput(), { key: "Enter" });
};

describe("the shown node", () => {
  it("shows its kind, name and file name, and its metadata once the folded section opens", () => {
    const node = aNode({ displayName: null, fileName: "scan.gif", fileType: "GIF", fileSize: null, modifiedAt: 0, filePath: "/x/scan.gif" });
    showing(node);
    expect(screen.getByTestId("inspector-subtitle").textContent).toBe("Node details");
    expect(screen.getByTestId("inspector-emoji").textContent).toBe("🖼️");
    expect((screen.getByTestId("inspector-name") as HTMLInputElement).value).toBe("scan.gif");
    expect(screen.queryByText("Type")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Metadata" }));
    const rows = ["Type", "Size", "Modified", "Path"].map((label) => screen.getByText(label).parentElement!.textContent);
    expect(rows).toEqual(["TypeGIF", "Size—", "Modified—", "Path/x/scan.gif"]);
  });

  it("keeps the folds of its sections when another node is shown", () => {
    const a = aNode();
    const b = aNode();
    const { reshow } = showing(a);
    expect(screen.queryByTestId("inspector-relationships")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Relationships" }));
    fireEvent.click(screen.getByRole("button", { name: "Notes" }));
    reshow({ selectedNodes: [b], allNodes: [a, b] });
    expect(screen.getByTestId("inspector-relationships")).toBeTruthy();
    expect(screen.queryByTestId("inspector-notes")).toBeNull();
    expect(screen.getByTestId("inspector-tag-input")).toBeTruthy();
  });
});

describe("relationships of the shown node", () => {
  it("lists incoming and outgoing ones with the other end's name and label, a loop once, and selects the other end", () => {
    const node = aNode({ id: 1 });
    const named = aNode({ id: 2, displayName: "Brief" });
    const unnamedCard = aNode({ id: 3, displayName: "", fileName: "memo.pdf" });
    const relationships = [
      aRelationship(2, 1, { type: "Response to" }),
      aRelationship(1, 1, { type: "Loop" }),
      aRelationship(1, 3, { type: "" }),
      aRelationship(1, 99, { type: "Draft of", bidirectional: true }),
      aRelationship(2, 3, { type: "Elsewhere" }),
    ];
    const { props } = showing(node, { allNodes: [node, named, unnamedCard], relationships });
    fireEvent.click(screen.getByRole("button", { name: "Relationships" }));
    const list = screen.getByTestId("inspector-relationships");
    const lines = within(list).getAllByText(/./, { selector: "p,button" }).map((line) => line.textContent);
    expect(lines).toEqual([
      "Incoming (2)",
      "← Brief (Response to)",
      `← Node 1 (Loop)`,
      "Outgoing (2)",
      "→ memo.pdf (unnamed)",
      "→ Unknown (Draft of)",
    ]);

    fireEvent.click(within(list).getByText("← Brief", { exact: false }));
    fireEvent.click(within(list).getByText("→ memo.pdf", { exact: false }));
    expect(props.onSelectNode).toHaveBeenNthCalledWith(1, 2);
    expect(props.onSelectNode).toHaveBeenNthCalledWith(2, 3);
  });

  it("says when there are none", () => {
    showing(aNode());
    fireEvent.click(screen.getByRole("button", { name: "Relationships" }));
    const list = screen.getByTestId("inspector-relationships");
    expect(list.textContent).toBe("Incoming (0)No incomingOutgoing (0)No outgoing");
  });
});

describe("the name field", () => {
  it.each([
    ["the unchanged name", "Memo", null],
    ["only spaces", "   ", null],
    ["a padded new name", "  Reply  ", "Reply"],
  ])("on Enter with %s renames to %j", (_case, typed, renamed) => {
    const node = aNode({ displayName: "Memo" });
    const { props } = showing(node);
    const field = screen.getByTestId("inspector-name");
    fireEvent.change(field, { target: { value: typed } });
    const notPrevented = fireEvent.keyDown(field, { key: "Enter" });
    expect(notPrevented).toBe(false);
    if (renamed === null) expect(props.onRenameNode).not.toHaveBeenCalled();
    else expect(props.onRenameNode).toHaveBeenCalledWith(node, renamed);
  });

  it("renames on leaving it, compared with the file name when the node has no display name", () => {
    const node = aNode({ displayName: null, fileName: "a.txt" });
    const { props } = showing(node);
    const field = screen.getByTestId("inspector-name");
    fireEvent.change(field, { target: { value: "a.txt " } });
    fireEvent.blur(field);
    expect(props.onRenameNode).not.toHaveBeenCalled();
    fireEvent.change(field, { target: { value: "b.txt" } });
    fireEvent.blur(field);
    expect(props.onRenameNode).toHaveBeenCalledWith(node, "b.txt");
  });

  it("keeps what is typed when the node's record changes, and starts afresh for another node", () => {
    const node = aNode({ displayName: "Memo" });
    const other = aNode({ displayName: "Other" });
    const { reshow } = showing(node);
    fireEvent.change(screen.getByTestId("inspector-name"), { target: { value: "Memo v2" } });
    reshow({ selectedNodes: [{ ...node, displayName: "Renamed elsewhere", updatedAt: 9 }] });
    expect((screen.getByTestId("inspector-name") as HTMLInputElement).value).toBe("Memo v2");
    reshow({ selectedNodes: [other] });
    expect((screen.getByTestId("inspector-name") as HTMLInputElement).value).toBe("Other");
  });
  it("shows the stored name while not edited, and sends nothing when left without an edit", () => {
    const node = aNode({ displayName: "Memo" });
    const { props, reshow } = showing(node);
    const field = () => screen.getByTestId("inspector-name") as HTMLInputElement;
    // Renamed on the map, then undone and redone: the field follows each stored name.
    for (const name of ["Renamed on the map", "Memo", "Renamed on the map"]) {
      reshow({ selectedNodes: [{ ...node, displayName: name }] });
      expect(field().value).toBe(name);
    }
    fireEvent.focus(field());
    fireEvent.blur(field());
    fireEvent.keyDown(field(), { key: "Enter" });
    expect(props.onRenameNode).not.toHaveBeenCalled();
  });

  it("asks once for a rename confirmed with Enter and then left, and shows the stored name after", () => {
    const node = aNode({ displayName: "Memo" });
    const { props, reshow } = showing(node);
    const field = () => screen.getByTestId("inspector-name") as HTMLInputElement;
    fireEvent.change(field(), { target: { value: "Reply" } });
    fireEvent.keyDown(field(), { key: "Enter" });
    fireEvent.keyDown(field(), { key: "Enter" });
    fireEvent.blur(field());
    expect(props.onRenameNode).toHaveBeenCalledTimes(1);
    // The rename failed: the field shows the name the node still has.
    expect(field().value).toBe("Memo");
    reshow({ selectedNodes: [{ ...node, displayName: "Reply" }] });
    expect(field().value).toBe("Reply");
  });
});

describe("notes autosave", () => {
  it("saves a second after the last edit with the tags, then shows Saved; a failure clears the status and keeps the text", async () => {
    const node = aNode({ notes: "start", tags: "draft,x" });
    const save = answeredLater();
    showing(node, { onUpdateNotesTags: save.fn });
    const status = screen.getByTestId("inspector-notes-status");
    expect(notesField().value).toBe("start");
    expect(status.textContent).toBe("");

    fireEvent.change(notesField(), { target: { value: "first" } });
    expect(status.textContent).toBe("Saving...");
    wait(600);
    fireEvent.change(notesField(), { target: { value: "second" } });
    wait(999);
    expect(save.fn).not.toHaveBeenCalled();
    wait(1);
    expect(save.fn.mock.calls).toEqual([[node, "second", "draft,x"]]);
    expect(status.textContent).toBe("Saving...");
    save.answer();
    await answers();
    expect(status.textContent).toBe("Saved");

    fireEvent.change(notesField(), { target: { value: "third" } });
    wait(1000);
    save.refuse(1);
    await answers();
    expect(status.textContent).toBe("");
    expect(notesField().value).toBe("third");
  });

  it("saves at once on leaving the field, changed or not, and the armed save does not go again", async () => {
    const node = aNode({ notes: "same", tags: "t" });
    const { props } = showing(node);
    fireEvent.blur(notesField());
    expect(props.onUpdateNotesTags).toHaveBeenCalledWith(node, "same", "t");
    fireEvent.change(notesField(), { target: { value: "edited" } });
    fireEvent.blur(notesField());
    wait(2000);
    expect(vi.mocked(props.onUpdateNotesTags).mock.calls).toEqual([
      [node, "same", "t"],
      [node, "edited", "t"],
    ]);
    await answers();
    expect(screen.getByTestId("inspector-notes-status").textContent).toBe("Saved");
  });

  it("writes the first node's notes with its own tags when another node is shown within the second", async () => {
    const first = aNode({ notes: null, tags: "mine" });
    const second = aNode({ notes: "theirs", tags: "other,tags" });
    const { props, reshow } = showing(first, { allNodes: [first, second] });
    fireEvent.change(notesField(), { target: { value: "typed on first" } });
    wait(400);
    reshow({ selectedNodes: [second] });
    expect(notesField().value).toBe("theirs");
    expect(chips()).toEqual(["other", "tags"]);
    expect(screen.getByTestId("inspector-notes-status").textContent).toBe("");

    wait(600);
    expect(vi.mocked(props.onUpdateNotesTags).mock.calls).toEqual([[first, "typed on first", "mine"]]);
  });

  it("writes the first node's tags with its own notes when another node is shown within the second", async () => {
    const first = aNode({ notes: "first notes", tags: "a" });
    const second = aNode({ notes: "second notes", tags: "b" });
    const { props, reshow } = showing(first, { allNodes: [first, second] });
    enterTags("c");
    reshow({ selectedNodes: [second] });
    fireEvent.change(notesField(), { target: { value: "second edited" } });
    wait(1000);
    expect(vi.mocked(props.onUpdateNotesTags).mock.calls).toEqual([
      [first, "first notes", "a,c"],
      [second, "second edited", "b"],
    ]);
  });

  it("is written at once by the page's flush before quitting, and the flush waits for the answer", async () => {
    const first = aNode({ tags: "keep" });
    const second = aNode();
    const save = answeredLater();
    const { reshow } = showing(first, { allNodes: [first, second], onUpdateNotesTags: save.fn, registerPendingSave });
    fireEvent.change(notesField(), { target: { value: "last words" } });
    reshow({ selectedNodes: [second] });

    let flushed = false;
    const flushing = flushPendingSaves().then(() => (flushed = true));
    expect(save.fn.mock.calls).toEqual([[first, "last words", "keep"]]);
    await answers();
    expect(flushed).toBe(false);
    save.answer();
    await act(() => flushing);
    expect(flushed).toBe(true);
    wait(1000);
    expect(save.fn).toHaveBeenCalledTimes(1);
  });
});

describe("tag entry", () => {
  it("adds each valid piece, keeps the first spelling, empties the field and saves the list with the notes", async () => {
    const node = aNode({ notes: "n", tags: "draft" });
    const { props } = showing(node);
    expect(enterTags("a,b,,c#d,Draft")).toBe(false);
    expect(chips()).toEqual(["draft", "a", "b"]);
    expect(tagInput().value).toBe("");
    expect(screen.getByTestId("inspector-tags-status").textContent).toBe("Saving...");
    wait(1000);
    expect(props.onUpdateNotesTags).toHaveBeenCalledWith(node, "n", "draft,a,b");
    await answers();
    expect(screen.getByTestId("inspector-tags-status").textContent).toBe("Saved");
  });

  it("swallows a space but lets other keys through", () => {
    showing(aNode());
    expect(fireEvent.keyDown(tagInput(), { key: " " })).toBe(false);
    expect(fireEvent.keyDown(tagInput(), { key: "a" })).toBe(true);
  });

  it("saves even when Enter adds nothing, but not for a blank field", async () => {
    const node = aNode({ tags: "draft" });
    const { props } = showing(node);
    enterTags("   ");
    wait(1000);
    expect(props.onUpdateNotesTags).not.toHaveBeenCalled();
    enterTags("DRAFT, #x");
    expect(tagInput().value).toBe("");
    wait(1000);
    expect(props.onUpdateNotesTags).toHaveBeenCalledWith(node, "", "draft");
  });

  it("removes a tag with its cross, and removing the last saves an empty text", async () => {
    const node = aNode({ tags: "only" });
    const { props } = showing(node);
    fireEvent.click(screen.getByRole("button", { name: "Remove only" }));
    expect(chips()).toEqual([]);
    wait(1000);
    expect(props.onUpdateNotesTags).toHaveBeenCalledWith(node, "", "");
  });
});

describe("quick actions", () => {
  it("open, reveal and highlight the shown node; the highlight button is amber while on", () => {
    const node = aNode();
    const { props, reshow } = showing(node);
    fireEvent.click(screen.getByRole("button", { name: "Open File" }));
    fireEvent.click(screen.getByRole("button", { name: "Reveal in Finder/Explorer" }));
    const highlight = screen.getByRole("button", { name: "Highlight Relationships" });
    fireEvent.click(highlight);
    expect(props.onOpenFile).toHaveBeenCalledWith(node);
    expect(props.onRevealFile).toHaveBeenCalledWith(node);
    expect(props.onToggleHighlight).toHaveBeenCalledTimes(1);
    expect(highlight.className).not.toContain("bg-[#fbbf24]/80");
    reshow({ highlightActive: true });
    expect(highlight.className).toContain("bg-[#fbbf24]/80");
    expect(highlight.className).toContain("text-[#0f172a]");
  });
});
