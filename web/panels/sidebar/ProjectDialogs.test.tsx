import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Id, Project } from "../../app/types";
import { ProjectDialogs, type ProjectDialogsProps } from "./ProjectDialogs";
import type { ProjectFormValues } from "./ProjectFormDialog";

afterEach(cleanup);

const discovery: Project = {
  id: 4,
  name: "Discovery",
  description: "First set",
  notes: null,
  createdAt: 1,
  updatedAt: 2,
  zoom: 0.7,
  pan: { x: 0, y: 0 },
  gridVisible: true,
};

type Handlers = Pick<ProjectDialogsProps, "onCreate" | "onRename" | "onDelete">;

/** The dialogs with the root's dialog state around them, as the root keeps it. */
function Root({ handlers, start }: { handlers: Handlers; start: { create?: boolean; rename?: Project; remove?: Project } }) {
  const [createOpen, setCreateOpen] = useState(start.create ?? false);
  const [renameTarget, setRenameTarget] = useState<Project | null>(start.rename ?? null);
  const [deleteTarget, setDeleteTarget] = useState<Project | null>(start.remove ?? null);
  return (
    <>
      <output data-testid="state">{JSON.stringify({ createOpen, rename: renameTarget?.id ?? null, remove: deleteTarget?.id ?? null })}</output>
      <ProjectDialogs
        createOpen={createOpen}
        onCloseCreate={() => setCreateOpen(false)}
        renameTarget={renameTarget}
        onCloseRename={() => setRenameTarget(null)}
        deleteTarget={deleteTarget}
        onCloseDelete={() => setDeleteTarget(null)}
        {...handlers}
      />
    </>
  );
}

function handlers(): { [K in keyof Handlers]: ReturnType<typeof vi.fn> } & Handlers {
  return {
    onCreate: vi.fn((_: ProjectFormValues) => Promise.resolve()),
    onRename: vi.fn((_: Id, __: ProjectFormValues) => Promise.resolve()),
    onDelete: vi.fn((_: Id) => Promise.resolve()),
  };
}

const state = () => JSON.parse(screen.getByTestId("state").textContent!);

describe("ProjectDialogs", () => {
  it("shows only the dialogs whose state is set", () => {
    render(<Root handlers={handlers()} start={{ rename: discovery }} />);
    expect(screen.getAllByRole("dialog").map((dialog) => dialog.getAttribute("aria-labelledby") && document.getElementById(dialog.getAttribute("aria-labelledby")!)?.textContent)).toEqual([
      "Rename project",
    ]);
  });

  it("creates with the form's values and closes the create dialog after the answer", async () => {
    const h = handlers();
    render(<Root handlers={h} start={{ create: true }} />);
    fireEvent.change(screen.getByLabelText("Project name"), { target: { value: "  Matter  " } });
    fireEvent.keyDown(screen.getByLabelText("Project name"), { key: "Enter" });
    await waitFor(() => expect(state().createOpen).toBe(false));
    expect(h.onCreate).toHaveBeenCalledTimes(1);
    expect(h.onCreate.mock.calls[0][0]).toStrictEqual({ name: "Matter" });
  });

  it("renames the target by its id with the form's values, then clears the target", async () => {
    const h = handlers();
    render(<Root handlers={h} start={{ rename: discovery }} />);
    fireEvent.change(screen.getByLabelText("Description (optional)"), { target: { value: "  " } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(state().rename).toBeNull());
    expect(h.onRename.mock.calls).toStrictEqual([[discovery.id, { name: "Discovery" }]]);
  });

  it("deletes the target by its id, then clears the target", async () => {
    const h = handlers();
    render(<Root handlers={h} start={{ remove: discovery }} />);
    expect(screen.getByText(/^You're about to delete/).textContent).toBe("You're about to delete Discovery.");
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(state().remove).toBeNull());
    expect(h.onDelete.mock.calls).toStrictEqual([[discovery.id]]);
  });

  it.each([
    ["create", { create: true }, "onCreate", "Create", { createOpen: true, rename: null, remove: null }],
    ["rename", { rename: discovery }, "onRename", "Save", { createOpen: false, rename: discovery.id, remove: null }],
    ["delete", { remove: discovery }, "onDelete", "Delete", { createOpen: false, rename: null, remove: discovery.id }],
  ] as const)("keeps the %s dialog open with the command's error text when it fails", async (_, start, handler, button, kept) => {
    const h = handlers();
    h[handler].mockImplementation(() => Promise.reject("Failed to do it: database is locked"));
    render(<Root handlers={h} start={start} />);
    const name = screen.queryByLabelText("Project name");
    if (name) fireEvent.change(name, { target: { value: "Matter" } });
    fireEvent.click(screen.getByRole("button", { name: button }));
    expect((await screen.findByRole("alert")).textContent).toBe("Failed to do it: database is locked");
    expect(state()).toEqual(kept);
    expect(screen.getByRole("dialog")).toBeTruthy();
  });

  it("a close by the user closes the dialog without calling its action", async () => {
    const h = handlers();
    render(<Root handlers={h} start={{ rename: discovery }} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Cancel" })));
    expect(state().rename).toBeNull();
    expect(h.onRename).not.toHaveBeenCalled();
  });
});
