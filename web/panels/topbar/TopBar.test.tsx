import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ACTION_IDS, type ActionId, type RootActions } from "../../app/actions/rootActions";
import { TopBar, type TopBarProps } from "./TopBar";

beforeAll(() => {
  // The menus place their panels with a size observer that the test page lacks.
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
});
afterEach(cleanup);

function fakeActions(perform?: Partial<Record<ActionId, () => void>>) {
  const calls: ActionId[] = [];
  const actions = Object.fromEntries(
    ACTION_IDS.map((id) => [
      id,
      {
        id,
        perform: () => {
          calls.push(id);
          perform?.[id]?.();
        },
      },
    ]),
  ) as unknown as RootActions;
  return { actions, calls };
}

function renderBar(props: Partial<TopBarProps> = {}) {
  const fake = fakeActions();
  const view = render(<TopBar actions={fake.actions} mac={false} {...props} />);
  return { ...fake, ...view };
}

function openMenu(title: string): HTMLElement {
  fireEvent.pointerDown(screen.getByRole("button", { name: title }), { button: 0, ctrlKey: false });
  return screen.getByRole("menu");
}

/** The menu's entries as a user reads them: item text (label and hint), separators as "—". */
function readMenu(menu: HTMLElement): string[] {
  return [...menu.children].map((element) =>
    element.getAttribute("role") === "separator" ? "—" : (element.textContent ?? ""),
  );
}

const MENUS: [string, string[]][] = [
  [
    "File",
    [
      "New ProjectCtrl+N",
      "—",
      "Export",
      "PDFCtrl+Shift+P",
      "PDF ReportCtrl+Alt+P",
      "PNGCtrl+Shift+N",
      "SVGCtrl+Shift+V",
      "Export ProjectCtrl+Shift+E",
      "Import ProjectCtrl+Shift+I",
      "—",
      "SearchCtrl+F",
    ],
  ],
  ["Edit", ["UndoCtrl+Z", "RedoCtrl+Shift+Z"]],
  [
    "View",
    [
      "Select AllCtrl+A",
      "Deselect AllEsc",
      "—",
      "Toggle Critical PathCtrl+Alt+C",
      "Toggle Privilege ShieldCtrl+Alt+P",
      "Snap to GridCtrl+Alt+G",
      "Alignment GuidesCtrl+Shift+G",
      "—",
      "Zoom InCtrl++",
      "Zoom OutCtrl+-",
      "Zoom to FitCtrl+0",
      "—",
      "Toggle SidebarCtrl+Shift+S",
      "Toggle InspectorCtrl+I",
    ],
  ],
  ["Help", ["Keyboard Shortcuts?", "Search HelpCtrl+Shift+/"]],
];

// Each item → the one root action it runs.
const ITEM_ACTIONS: [string, string, ActionId][] = [
  ["File", "New Project", "newProject"],
  ["File", "PDF", "exportPdf"],
  ["File", "PDF Report", "exportPdfReport"],
  ["File", "PNG", "exportPng"],
  ["File", "SVG", "exportSvg"],
  ["File", "Export Project", "exportProject"],
  ["File", "Import Project", "importProject"],
  ["File", "Search", "search"],
  ["Edit", "Undo", "undo"],
  ["Edit", "Redo", "redo"],
  ["View", "Select All", "selectAll"],
  ["View", "Deselect All", "deselectAll"],
  ["View", "Toggle Critical Path", "toggleCritical"],
  ["View", "Toggle Privilege Shield", "togglePrivilege"],
  ["View", "Snap to Grid", "toggleSnap"],
  ["View", "Alignment Guides", "toggleAlignmentGuides"],
  ["View", "Zoom In", "zoomIn"],
  ["View", "Zoom Out", "zoomOut"],
  ["View", "Zoom to Fit", "zoomFit"],
  ["View", "Toggle Sidebar", "toggleSidebar"],
  ["View", "Toggle Inspector", "toggleInspector"],
  ["Help", "Keyboard Shortcuts", "showShortcuts"],
  ["Help", "Search Help", "showSearchHelp"],
];

describe("the top bar's menus", () => {
  it("shows the product name and the four menu titles", () => {
    renderBar();
    const bar = screen.getByTestId("top-bar");
    expect(within(bar).getByText("Corvanta")).toBeTruthy();
    expect(within(bar).getAllByRole("button").map((button) => button.textContent).slice(0, 4)).toEqual([
      "File",
      "Edit",
      "View",
      "Help",
    ]);
  });

  it.each(MENUS)("the %s menu lists its entries with this platform's hints, in order", (title, entries) => {
    renderBar({ canUndo: true, canRedo: true });
    expect(readMenu(openMenu(title))).toEqual(entries);
  });

  it("writes the Mac's glyphs on a Mac", () => {
    renderBar({ mac: true });
    const menu = openMenu("File");
    expect(within(menu).getByText("⌘⇧P")).toBeTruthy();
    // "PDF Report" and "Toggle Privilege Shield" share one hint.
    expect(within(menu).getByText("⌘⌥P")).toBeTruthy();
  });

  it.each(ITEM_ACTIONS)("%s › %s runs %s once and nothing else", (title, label, action) => {
    const { calls } = renderBar({ canUndo: true, canRedo: true });
    const menu = openMenu(title);
    fireEvent.click(within(menu).getByText(label));
    expect(calls).toEqual([action]);
    // Choosing an item closes its menu.
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("disables Undo and Redo on an empty history, and an item so disabled runs nothing", () => {
    const { calls } = renderBar();
    const menu = openMenu("Edit");
    for (const label of ["Undo", "Redo"]) {
      const item = within(menu).getByText(label).closest('[role="menuitem"]')!;
      expect(item.getAttribute("aria-disabled")).toBe("true");
      fireEvent.click(item);
    }
    expect(calls).toEqual([]);
  });

  it("enables only the side of the history that has something", () => {
    renderBar({ canUndo: false, canRedo: true });
    const menu = openMenu("Edit");
    const disabled = (label: string) =>
      within(menu).getByText(label).closest('[role="menuitem"]')!.hasAttribute("data-disabled");
    expect([disabled("Undo"), disabled("Redo")]).toEqual([true, false]);
  });

  it.each([
    [{ snapToGrid: true, alignmentGuides: false }, ["true", "false"]],
    [{}, ["false", "true"]],
  ])("ticks Snap to Grid and Alignment Guides from the flags %j", (flags, ticks) => {
    renderBar(flags);
    const menu = openMenu("View");
    const checked = (label: string) =>
      within(menu).getByText(label).closest('[role="menuitemcheckbox"]')!.getAttribute("aria-checked");
    expect([checked("Snap to Grid"), checked("Alignment Guides")]).toEqual(ticks);
  });

  it("leaves the focus in the search field after File › Search", async () => {
    const { actions } = fakeActions({ search: () => document.getElementById("search-input")?.focus() });
    render(<TopBar actions={actions} mac={false} />);
    fireEvent.click(within(openMenu("File")).getByText("Search"));
    // The menu hands the focus back after a tick; it must not take it from the field.
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(document.activeElement?.id).toBe("search-input");
  });

  it("opens the search help from the button beside the field", () => {
    const { calls } = renderBar();
    const button = screen.getByRole("button", { name: "Search help" });
    expect(button.getAttribute("title")).toBe("Search help");
    fireEvent.click(button);
    expect(calls).toEqual(["showSearchHelp"]);
  });
});

describe("the search field", () => {
  it("shows the given text and reports each change", () => {
    const onSearchChange = vi.fn();
    renderBar({ searchValue: "memo", onSearchChange });
    const field = screen.getByPlaceholderText("Search") as HTMLInputElement;
    expect(field.id).toBe("search-input");
    expect(field.value).toBe("memo");
    fireEvent.change(field, { target: { value: "memo OR" } });
    expect(onSearchChange).toHaveBeenCalledWith("memo OR");
  });

  it("turns Enter into a submit and suppresses its default", () => {
    const onSearchSubmit = vi.fn();
    renderBar({ onSearchSubmit });
    const field = screen.getByPlaceholderText("Search");
    expect(fireEvent.keyDown(field, { key: "Enter" })).toBe(false);
    expect(onSearchSubmit).toHaveBeenCalledTimes(1);
    expect(fireEvent.keyDown(field, { key: "a" })).toBe(true);
    expect(onSearchSubmit).toHaveBeenCalledTimes(1);
  });

  it("offers the clear button only while there is text, and it empties the field", () => {
    const onSearchChange = vi.fn();
    const { rerender, actions } = renderBar({ searchValue: "", onSearchChange });
    expect(screen.queryByRole("button", { name: "Clear search" })).toBeNull();
    rerender(<TopBar actions={actions} mac={false} searchValue="x" onSearchChange={onSearchChange} />);
    const clear = screen.getByRole("button", { name: "Clear search" });
    expect(clear.textContent).toBe("×");
    fireEvent.click(clear);
    expect(onSearchChange).toHaveBeenCalledWith("");
  });

  it("counts the node matches and steps through them with the chevrons", () => {
    const onPrevMatch = vi.fn();
    const onNextMatch = vi.fn();
    renderBar({ searchValue: "a", currentMatchIndex: 1, totalMatches: 3, onPrevMatch, onNextMatch });
    expect(screen.getByTestId("search-counter").textContent).toBe("1 of 3");
    fireEvent.click(screen.getByTitle("Previous match"));
    fireEvent.click(screen.getByTitle("Next match"));
    fireEvent.click(screen.getByTitle("Next match"));
    expect([onPrevMatch.mock.calls.length, onNextMatch.mock.calls.length]).toEqual([1, 2]);
  });

  it.each([
    [{ searchStatusMessage: "No matches found", totalMatches: 0 }, "No matches found", false],
    [{ searchStatusMessage: null, totalMatches: 0 }, null, false],
    [{ totalMatches: 2, currentMatchIndex: 2 }, "2 of 2", true],
  ])("beside the field with %j shows %s", (props, text, chevrons) => {
    renderBar({ searchValue: "q", ...props });
    const status = screen.queryByTestId("search-status");
    expect(status?.textContent ?? null).toBe(text);
    expect(screen.queryByTitle("Next match") !== null).toBe(chevrons);
  });
});

describe("the filter menu", () => {
  const openFilters = () => {
    fireEvent.pointerDown(screen.getByTitle("Filter options"), { button: 0, ctrlKey: false });
    return screen.getByRole("menu");
  };
  const box = (menu: HTMLElement, label: string) => within(menu).getByText(label).closest('[role="menuitemcheckbox"]')!;

  it("offers only All Files under File Types for a project without nodes", () => {
    renderBar();
    const menu = openFilters();
    expect([...menu.querySelectorAll('[role="menuitemcheckbox"], [role="menuitem"]')].map((item) => item.textContent)).toEqual([
      "All Files",
      "With Relationships",
      "Orphaned Files",
      "Clear Filters",
    ]);
    expect(within(menu).getByText("File Types")).toBeTruthy();
    expect(within(menu).getByText("Relationships")).toBeTruthy();
  });

  it("ticks the types taking part; All Files is ticked only with none left out and never acts", () => {
    const onToggleFileType = vi.fn();
    renderBar({ availableFileTypes: ["DOCX", "PDF"], excludedFileTypes: new Set(["PDF"]), onToggleFileType });
    const menu = openFilters();
    expect(box(menu, "DOCX").getAttribute("aria-checked")).toBe("true");
    expect(box(menu, "PDF").getAttribute("aria-checked")).toBe("false");
    const all = box(menu, "All Files");
    expect(all.getAttribute("aria-checked")).toBe("false");
    expect(all.getAttribute("aria-disabled")).toBe("true");
    fireEvent.click(all);
    expect(onToggleFileType).not.toHaveBeenCalled();
    fireEvent.click(box(menu, "PDF"));
    expect(onToggleFileType).toHaveBeenCalledWith("PDF");
  });

  it("calls back for the relationship filters and Clear Filters", () => {
    const calls: string[] = [];
    renderBar({
      filterConnected: false,
      onToggleConnected: () => calls.push("connected"),
      onToggleOrphaned: () => calls.push("orphaned"),
      onClearFilters: () => calls.push("clear"),
    });
    expect(box(openFilters(), "With Relationships").getAttribute("aria-checked")).toBe("false");
    fireEvent.click(within(screen.getByRole("menu")).getByText("With Relationships"));
    fireEvent.click(within(openFilters()).getByText("Orphaned Files"));
    fireEvent.click(within(openFilters()).getByText("Clear Filters"));
    expect(calls).toEqual(["connected", "orphaned", "clear"]);
  });

  it.each([
    [{}, false],
    [{ excludedFileTypes: new Set(["PDF"]) }, true],
    [{ filterConnected: false }, true],
    [{ filterOrphaned: false }, true],
  ])("draws the funnel amber while a filter is active: %j → %s", (props, active) => {
    renderBar(props);
    const funnel = screen.getByTitle("Filter options");
    expect(funnel.getAttribute("data-active")).toBe(String(active));
    expect(funnel.className.includes("text-[#d97706]")).toBe(active);
    expect(funnel.className.includes("dark:text-[#facc15]")).toBe(active);
  });
});
