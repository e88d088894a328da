import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { flushPendingSaves, registerPendingSave } from "../../app/root/pendingSaves";
import { aNode, answeredLater, aProject, panelProps } from "./fixture";
import { InspectorPanel, type InspectorPanelProps } from "./InspectorPanel";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderPanel(overrides: Partial<InspectorPanelProps> = {}) {
  const props = panelProps(overrides);
  const view = render(<InspectorPanel {...props} />);
  const reshow = (more: Partial<InspectorPanelProps>) => {
    Object.assign(props, more);
    view.rerender(<InspectorPanel {...props} />);
  };
  return { props, reshow };
}

const wait = (ms: number) => {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
};
const answers = () =>
  act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
const projectNotes = () => screen.getByTestId("project-notes") as HTMLTextAreaElement;
const notesStatus = () => screen.getByTestId("project-notes-status").textContent;
const type = (text: string) => fireEvent.change(projectNotes(), { target: { value: text } });

describe("inspector frame", () => {
  it.each([
    [0, "", "0 nodes selected"],
    [3, "3 selected", "3 nodes selected"],
  ])("with %i nodes selected the header reads %j and the card %j, over the project", (count, header, card) => {
    const nodes = Array.from({ length: count }, () => aNode());
    renderPanel({ selectedNodes: nodes, allNodes: nodes });
    expect(screen.getByText("Inspector")).toBeTruthy();
    expect(screen.getByTestId("inspector-subtitle").textContent).toBe(header);
    expect(screen.getByTestId("inspector-selection").textContent).toBe(`${card}Common metadata only.`);
    expect(screen.getByTestId("inspector-project")).toBeTruthy();
    expect(screen.queryByTestId("inspector-notes")).toBeNull();
  });

  it("holds only the selection card with no current project", () => {
    renderPanel({ project: null });
    expect(screen.getByTestId("inspector-selection")).toBeTruthy();
    expect(screen.queryByTestId("inspector-project")).toBeNull();
    expect(screen.queryByTestId("project-notes")).toBeNull();
    expect(screen.queryByText("Critical Path")).toBeNull();
  });

  it("folds and unfolds with its button, whose label follows the state", () => {
    const { props, reshow } = renderPanel();
    fireEvent.click(screen.getByRole("button", { name: "Collapse inspector" }));
    expect(props.onToggle).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId("inspector").className).toContain("w-[360px]");
    reshow({ collapsed: true });
    expect(screen.getByRole("button", { name: "Expand inspector" })).toBeTruthy();
    expect(screen.getByTestId("inspector").className).toContain("w-0");
    expect(screen.getByTestId("inspector").className).not.toContain("w-[360px]");
  });
});

describe("project card", () => {
  it("shows the description under its label only when there is one", () => {
    const { reshow } = renderPanel({ project: aProject({ name: "Estate", description: null }) });
    expect(screen.getByTestId("inspector-project").textContent).toBe("ProjectEstate");
    reshow({ project: aProject({ name: "Estate", description: "Probate papers" }) });
    expect(screen.getByTestId("inspector-project").textContent).toBe("ProjectEstateDescriptionProbate papers");
  });
});

describe("project notes", () => {
  it("save a second after the last edit for the project they were typed in, then show Saved", async () => {
    const save = answeredLater();
    renderPanel({ project: aProject({ id: 7, notes: "old" }), onUpdateProjectNotes: save.fn });
    expect(projectNotes().value).toBe("old");
    type("ne");
    wait(500);
    type("new");
    expect(notesStatus()).toBe("Saving...");
    wait(999);
    expect(save.fn).not.toHaveBeenCalled();
    wait(1);
    expect(save.fn.mock.calls).toEqual([[7, "new"]]);
    save.answer();
    await answers();
    expect(notesStatus()).toBe("Saved");
  });

  it("keep typing that came after a save when that save's answer arrives", async () => {
    const save = answeredLater();
    const { reshow } = renderPanel({ project: aProject({ notes: "" }), onUpdateProjectNotes: save.fn });
    type("a");
    wait(1000);
    type("ab");
    // The store takes the first save's answer while the second edit waits for its timer.
    reshow({ project: aProject({ notes: "a", updatedAt: 2 }) });
    save.answer(0);
    await answers();
    expect(projectNotes().value).toBe("ab");
    expect(notesStatus()).toBe("Saving...");

    wait(1000);
    type("abc");
    wait(1000);
    // The second save's answer arrives while the third save is on its way.
    reshow({ project: aProject({ notes: "ab", updatedAt: 3 }) });
    save.answer(1);
    await answers();
    expect(projectNotes().value).toBe("abc");
    expect(notesStatus()).toBe("Saving...");

    reshow({ project: aProject({ notes: "abc", updatedAt: 4 }) });
    save.answer(2);
    await answers();
    expect(projectNotes().value).toBe("abc");
    expect(notesStatus()).toBe("Saved");
    expect(save.fn.mock.calls.map((call) => call[1])).toEqual(["a", "ab", "abc"]);
  });

  it("take the stored text when nothing typed waits, and start afresh for another project", async () => {
    const save = answeredLater();
    const { reshow } = renderPanel({ project: aProject({ id: 1, notes: "one" }), onUpdateProjectNotes: save.fn });
    reshow({ project: aProject({ id: 1, notes: "changed elsewhere" }) });
    expect(projectNotes().value).toBe("changed elsewhere");

    type("typed in one");
    wait(300);
    reshow({ project: aProject({ id: 2, notes: "two" }) });
    expect(projectNotes().value).toBe("two");
    expect(notesStatus()).toBe("");
    wait(700);
    expect(save.fn.mock.calls).toEqual([[1, "typed in one"]]);
    save.answer();
    await answers();
    expect(notesStatus()).toBe("");
  });

  it("clear the status on a failed save and keep the text", async () => {
    const save = answeredLater();
    renderPanel({ project: aProject({ notes: "" }), onUpdateProjectNotes: save.fn });
    type("unsaved");
    wait(1000);
    save.refuse();
    await answers();
    expect(notesStatus()).toBe("");
    expect(projectNotes().value).toBe("unsaved");
  });

  it("have no save on leaving the field, but are written at once by the page's flush", async () => {
    const save = answeredLater();
    renderPanel({ project: aProject({ id: 4 }), onUpdateProjectNotes: save.fn, registerPendingSave });
    type("before quitting");
    fireEvent.blur(projectNotes());
    expect(save.fn).not.toHaveBeenCalled();
    let flushed = false;
    const flushing = flushPendingSaves().then(() => (flushed = true));
    expect(save.fn.mock.calls).toEqual([[4, "before quitting"]]);
    save.answer();
    await act(() => flushing);
    expect(flushed).toBe(true);
  });
});

describe("view switches", () => {
  it("show the flags they are given and call the root's toggles", () => {
    const { props, reshow } = renderPanel();
    const critical = screen.getByTestId("inspector-critical");
    const privilege = screen.getByTestId("inspector-privilege");
    expect([critical.textContent, privilege.textContent]).toEqual(["Off", "Off"]);
    expect(screen.getByText("Highlight nodes by connection score.")).toBeTruthy();
    expect(screen.getByText("Mark nodes with privileged/confidential paths.")).toBeTruthy();

    fireEvent.click(critical);
    fireEvent.click(privilege);
    expect(props.actions.toggleCritical.perform).toHaveBeenCalledTimes(1);
    expect(props.actions.togglePrivilege.perform).toHaveBeenCalledTimes(1);

    reshow({ criticalPathEnabled: true, privilegeShieldEnabled: true });
    expect([critical.textContent, privilege.textContent]).toEqual(["On", "On"]);
    expect(critical.className).toContain("bg-[#ef4444]");
    expect(critical.className).toContain("text-white");
    expect(privilege.className).toContain("bg-[#f59e0b]");
    expect(privilege.className).toContain("text-[#0f172a]");
  });
});
