import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Project } from "../../app/types";
import { formatUpdatedAt } from "./formatUpdatedAt";
import { ProjectSidebar, type ProjectSidebarProps } from "./ProjectSidebar";

afterEach(cleanup);

function project(id: number, fields: Partial<Project> = {}): Project {
  return {
    id,
    name: `Project ${id}`,
    description: null,
    notes: null,
    createdAt: 1_700_000_000_000,
    updatedAt: 1_700_000_000_000 + id * 60_000,
    zoom: 0.7,
    pan: { x: 0, y: 0 },
    gridVisible: true,
    ...fields,
  };
}

const alpha = project(1, { name: "Alpha", description: "Discovery set" });
const beta = project(2, { name: "Beta" });
const gamma = project(3, { name: "Gamma", description: "" });

function renderSidebar(overrides: Partial<ProjectSidebarProps> = {}) {
  const props: ProjectSidebarProps = {
    projects: [beta, alpha, gamma],
    currentId: alpha.id,
    collapsed: false,
    isLoading: false,
    onToggleCollapse: vi.fn(),
    onCreate: vi.fn(),
    onSelect: vi.fn(),
    onRename: vi.fn(),
    onDelete: vi.fn(),
    ...overrides,
  };
  const view = render(<ProjectSidebar {...props} />);
  return { ...view, props };
}

function item(name: string): HTMLElement {
  return screen.getByText(name).closest("button")!;
}

describe("ProjectSidebar list", () => {
  it("shows the projects in the order given, with only the current one marked", () => {
    renderSidebar();
    const names = screen.getAllByRole("button").filter((button) => button.hasAttribute("data-project-item"));
    expect(names.map((button) => within(button).getByText(/^(Alpha|Beta|Gamma)$/).textContent)).toEqual(["Beta", "Alpha", "Gamma"]);
    expect(item("Alpha").getAttribute("aria-current")).toBe("true");
    expect(item("Beta").hasAttribute("aria-current")).toBe(false);
    expect(item("Gamma").hasAttribute("aria-current")).toBe(false);
  });

  it("shows the description line only for a project that has one, and the update time on every item", () => {
    renderSidebar();
    expect(within(item("Alpha")).getByText("Discovery set")).toBeTruthy();
    for (const [name, record] of [["Alpha", alpha], ["Beta", beta], ["Gamma", gamma]] as const) {
      const lines = item(name).children;
      // Name line, description line when there is one, update line.
      expect(lines).toHaveLength(record.description ? 3 : 2);
      expect(lines[lines.length - 1].textContent).toBe(`Updated ${formatUpdatedAt(record.updatedAt)}`);
    }
  });

  it.each([
    { case: "loading, even with projects", isLoading: true, projects: [alpha], searchEmpty: false, text: null },
    { case: "no projects", isLoading: false, projects: [], searchEmpty: false, text: "No projects yet. Create one to start mapping." },
    { case: "a search with no match", isLoading: false, projects: [], searchEmpty: true, text: "No matches. Try a different search." },
  ])("shows exactly one thing for $case", ({ isLoading, projects, searchEmpty, text }) => {
    renderSidebar({ isLoading, projects, searchEmpty });
    expect(screen.queryByTestId("projects-loading") !== null).toBe(isLoading);
    // Rows kept while loading are out of sight and out of reach.
    expect(screen.queryByRole("button", { name: /Alpha/ })).toBeNull();
    for (const other of ["No projects yet. Create one to start mapping.", "No matches. Try a different search."]) {
      expect(screen.queryByText(other) !== null).toBe(other === text);
    }
  });

  it("marks nothing when there is no current project", () => {
    renderSidebar({ currentId: null });
    expect(document.querySelector("[aria-current]")).toBeNull();
  });
});

describe("ProjectSidebar choices", () => {
  it("selects a project by its item and creates through New project", () => {
    const { props } = renderSidebar();
    fireEvent.click(item("Beta"));
    expect(props.onSelect).toHaveBeenCalledTimes(1);
    expect(props.onSelect).toHaveBeenCalledWith(beta.id);
    fireEvent.click(screen.getByRole("button", { name: "New project" }));
    expect(props.onCreate).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["a press", (control: HTMLElement) => fireEvent.click(control)],
    ["Enter", (control: HTMLElement) => fireEvent.keyDown(control, { key: "Enter" })],
    ["Space", (control: HTMLElement) => fireEvent.keyDown(control, { key: " " })],
  ])("opens the menu from the ellipsis by %s without selecting the project", async (_, press) => {
    const { props } = renderSidebar();
    const control = within(item("Beta")).getByRole("button", { name: "Project actions" });
    press(control);
    const menu = await screen.findByRole("menu");
    expect(within(menu).getAllByRole("menuitem").map((entry) => entry.textContent)).toEqual(["Open", "Rename", "Delete"]);
    expect(props.onSelect).not.toHaveBeenCalled();
  });

  it("sends the context menu event to the item at the centre of the ellipsis", () => {
    renderSidebar();
    const beta_ = item("Beta");
    const control = within(beta_).getByRole("button", { name: "Project actions" });
    control.getBoundingClientRect = () => ({ left: 200, top: 100, width: 24, height: 20 }) as DOMRect;
    const seen: { target: EventTarget | null; x: number; y: number; bubbles: boolean }[] = [];
    beta_.addEventListener("contextmenu", (event) =>
      seen.push({ target: event.target, x: event.clientX, y: event.clientY, bubbles: event.bubbles }),
    );
    fireEvent.click(control);
    expect(seen).toEqual([{ target: beta_, x: 212, y: 110, bubbles: true }]);
  });

  it("places the menu at the ellipsis from its first open on, never anywhere else first", async () => {
    renderSidebar();
    const control = within(item("Beta")).getByRole("button", { name: "Project actions" });
    control.getBoundingClientRect = () => ({ left: 200, top: 100, width: 24, height: 20 }) as DOMRect;
    // Every place the panel is put at, from its first appearance in the page.
    const placements: string[] = [];
    const observer = new MutationObserver(() => {
      const wrapper = document.querySelector<HTMLElement>("[data-radix-popper-content-wrapper]");
      const transform = wrapper?.style.transform ?? "";
      if (/px/.test(transform) && placements[placements.length - 1] !== transform) placements.push(transform);
    });
    observer.observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ["style"] });
    for (let open = 0; open < 2; open += 1) {
      fireEvent.click(control);
      await screen.findByRole("menu");
      await act(() => new Promise((done) => setTimeout(done, 50)));
      fireEvent.keyDown(screen.getByRole("menu"), { key: "Escape" });
      await act(() => new Promise((done) => setTimeout(done, 0)));
      expect(screen.queryByRole("menu")).toBeNull();
    }
    observer.disconnect();
    expect(placements).toHaveLength(1);
    expect(placements[0]).toMatch(/^translate\(21\dpx, 1[01]\dpx\)$/);
  });

  it.each([
    ["Open", "onSelect", beta.id],
    ["Rename", "onRename", beta],
    ["Delete", "onDelete", beta],
  ] as const)("%s in the menu of a project calls %s for that project only", async (label, callback, argument) => {
    const { props } = renderSidebar();
    fireEvent.contextMenu(item("Beta"), { clientX: 10, clientY: 10 });
    fireEvent.click(await screen.findByRole("menuitem", { name: label }));
    expect(props[callback]).toHaveBeenCalledTimes(1);
    expect(props[callback]).toHaveBeenCalledWith(argument);
    for (const other of ["onSelect", "onRename", "onDelete"] as const) {
      if (other !== callback) expect(props[other]).not.toHaveBeenCalled();
    }
    expect(screen.queryByRole("menu")).toBeNull();
  });
});

describe("ProjectSidebar collapse", () => {
  it("names the collapse button and its tooltip after what a press will do", async () => {
    const { props } = renderSidebar();
    const button = screen.getByRole("button", { name: "Collapse project sidebar" });
    act(() => button.focus());
    expect((await screen.findByRole("tooltip")).textContent).toBe("Collapse");
    fireEvent.click(button);
    expect(props.onToggleCollapse).toHaveBeenCalledTimes(1);
  });

  it("hides the whole column when collapsed, its collapse button included, and keeps it out of keyboard reach", () => {
    renderSidebar({ collapsed: true });
    expect(screen.queryByRole("button", { name: "Expand project sidebar" })).toBeNull();
    expect(screen.queryByRole("button", { name: "New project" })).toBeNull();
    const column = screen.getByTestId("project-sidebar");
    expect(column.hasAttribute("inert")).toBe(true);
    expect(column.className).toMatch(/\bw-0\b/);
    expect(column.className).not.toMatch(/\bborder-border-color\b/);
    // The label the collapsed state gives is still the expanding one.
    expect(within(column).getByLabelText("Expand project sidebar", { selector: "button" })).toBeTruthy();
  });

  it("is 280 wide with its border while expanded", () => {
    renderSidebar();
    const column = screen.getByTestId("project-sidebar");
    expect(column.hasAttribute("inert")).toBe(false);
    expect(column.getAttribute("aria-hidden")).toBeNull();
    expect(column.className).toMatch(/w-\[280px\]/);
  });
});

describe("ProjectSidebar with a long list", () => {
  const many = Array.from({ length: 1000 }, (_, i) => project(i + 1, { name: `Case ${i + 1}` }));
  const rendered = () =>
    screen
      .getAllByRole("button")
      .filter((button) => button.hasAttribute("data-project-item"))
      .map((button) => within(button).getByText(/^Case \d+$/).textContent);

  it("renders only the rows near the view, and the ones a scroll brings near", () => {
    const height = vi.spyOn(Element.prototype, "clientHeight", "get").mockReturnValue(400);
    try {
      renderSidebar({ projects: many, currentId: many[60].id });
      const first = rendered();
      expect(first[0]).toBe("Case 1");
      expect(first.length).toBeLessThan(30);

      const scroller = item("Case 1").closest(".overflow-y-auto") as HTMLElement;
      scroller.scrollTop = 60 * 96;
      act(() => {
        scroller.dispatchEvent(new Event("scroll"));
      });
      const later = rendered();
      expect(later).toContain("Case 61");
      expect(later).not.toContain("Case 1");
      expect(item("Case 61").getAttribute("aria-current")).toBe("true");
      // The rows left out still hold their place, so the scroll range is the whole list's.
      const list = item("Case 61").parentElement!.parentElement as HTMLElement;
      expect(parseFloat(list.style.paddingTop) + parseFloat(list.style.paddingBottom)).toBeGreaterThan(900 * 96);
    } finally {
      height.mockRestore();
    }
  });
});
