import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { TopBar } from "../../panels";
import { ACTION_IDS, type RootActions } from "../actions/rootActions";
import { useNodeStore } from "../stores/nodeStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { useSearchStore } from "../stores/searchStore";
import { useViewStore } from "../stores/viewStore";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Id } from "../types";
import { useEscapeClearsSearch } from "./useEscapeClearsSearch";
import { useSearchBindings, type SearchCanvasProps } from "./useSearchBindings";

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
});

const actions = Object.fromEntries(ACTION_IDS.map((id) => [id, { id, perform: () => undefined }])) as unknown as RootActions;

let canvas: SearchCanvasProps;
let memo: FileNode;
let brief: FileNode;
let note: FileNode;

function Harness({ panToNode }: { panToNode(id: Id): void }) {
  const search = useSearchBindings(panToNode);
  useEscapeClearsSearch();
  canvas = search.canvas;
  return <TopBar actions={actions} mac={false} {...search.topBar} />;
}

beforeEach(() => {
  const fake = freshPage();
  const project = openProject(fake);
  memo = fake.seedNode(project.id, "/c/memo.pdf", { fileName: "memo.pdf", fileType: "PDF", notes: "deposition" });
  brief = fake.seedNode(project.id, "/c/brief.docx", { fileName: "brief.docx", fileType: "DOCX", notes: "deposition" });
  note = fake.seedNode(project.id, "/c/note.txt", { fileName: "note.txt", fileType: "TXT" });
  useNodeStore.setState({ nodes: [memo, brief, note] });
  useRelationshipStore.setState({ relationships: [fake.seedRelationship(project.id, memo.id, brief.id, { type: "Reply" })] });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const field = () => screen.getByPlaceholderText("Search") as HTMLInputElement;
const type = (text: string) => fireEvent.change(field(), { target: { value: text } });
const counter = () => screen.queryByTestId("search-counter")?.textContent ?? null;
const openFilters = () => {
  fireEvent.pointerDown(screen.getByTitle("Filter options"), { button: 0, ctrlKey: false });
  return screen.getByRole("menu");
};
const funnelActive = () => screen.getByTitle("Filter options").getAttribute("data-active");

describe("the search wired to the top bar", () => {
  it("counts as the user types, and Enter and the chevrons centre each match in turn", () => {
    const panToNode = vi.fn();
    render(<Harness panToNode={panToNode} />);
    type("n:deposition");
    expect(counter()).toBe("1 of 2");
    expect(canvas.searchFocusNodeId).toBe(brief.id);
    expect(panToNode).not.toHaveBeenCalled();

    fireEvent.keyDown(field(), { key: "Enter" });
    expect(counter()).toBe("2 of 2");
    expect(panToNode).toHaveBeenLastCalledWith(memo.id);

    fireEvent.click(screen.getByTitle("Next match"));
    fireEvent.click(screen.getByTitle("Previous match"));
    expect(panToNode.mock.calls.map(([id]) => id)).toEqual([memo.id, brief.id, memo.id]);
    expect(canvas.searchFocusNodeId).toBe(memo.id);
  });

  it("shows the notice alone when nothing matches, and the arrow with its cards for a label", () => {
    render(<Harness panToNode={() => undefined} />);
    type("zzz");
    expect(screen.getByTestId("search-status").textContent).toBe("No matches found");
    expect(counter()).toBeNull();
    expect([...canvas.highlightNodeIds!]).toEqual([]);

    type("label:reply");
    expect(screen.queryByTestId("search-status")).toBeNull();
    expect(canvas.highlightRelationshipIds.size).toBe(1);
    expect(new Set(canvas.highlightNodeIds)).toEqual(new Set([memo.id, brief.id]));
    expect(canvas.searchFocusNodeId).toBeNull();
  });

  it("offers the project's file types, and a filter turns the funnel amber at once until cleared", () => {
    render(<Harness panToNode={() => undefined} />);
    const menu = openFilters();
    const types = [...menu.querySelectorAll('[role="menuitemcheckbox"]')].map((item) => item.textContent);
    expect(types).toEqual(["All Files", "DOCX", "PDF", "TXT", "With Relationships", "Orphaned Files"]);

    fireEvent.click(within(menu).getByText("With Relationships"));
    expect(funnelActive()).toBe("true");
    expect(new Set(canvas.highlightNodeIds)).toEqual(new Set([note.id]));

    fireEvent.click(within(openFilters()).getByText("Clear Filters"));
    expect(funnelActive()).toBe("false");
    expect(canvas.highlightNodeIds).toBeNull();
  });

  it("with an empty field, unticking a type dims only that type", () => {
    render(<Harness panToNode={() => undefined} />);
    fireEvent.click(within(openFilters()).getByText("PDF"));
    expect(field().value).toBe("");
    expect(new Set(canvas.highlightNodeIds)).toEqual(new Set([brief.id, note.id]));
  });

  it("clears the text, the results and the filters with ×", () => {
    render(<Harness panToNode={() => undefined} />);
    fireEvent.click(within(openFilters()).getByText("TXT"));
    type("n:deposition");
    fireEvent.click(screen.getByRole("button", { name: "Clear search" }));
    expect(field().value).toBe("");
    expect(counter()).toBeNull();
    expect(funnelActive()).toBe("false");
    expect(canvas.highlightNodeIds).toBeNull();
    expect(screen.queryByRole("button", { name: "Clear search" })).toBeNull();
  });

  it("clears the search, its filters and the selection on Escape, even from the field", () => {
    render(<Harness panToNode={() => undefined} />);
    useViewStore.getState().selectNodes([memo.id], false);
    fireEvent.click(within(openFilters()).getByText("With Relationships"));
    type("memo");
    act(() => {
      field().dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    });
    expect(field().value).toBe("");
    expect(useSearchStore.getState().filterConnected).toBe(true);
    expect(useViewStore.getState().selectedNodeIds.size).toBe(0);
    expect(canvas.highlightNodeIds).toBeNull();
  });
});
