import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ProjectFormDialog, type ProjectFormDialogProps, type ProjectFormValues } from "./ProjectFormDialog";

afterEach(cleanup);

type Submit = (values: ProjectFormValues) => Promise<unknown>;

/** The dialog as an owner keeps it: open until it reports itself closed. */
function Owner(props: Omit<ProjectFormDialogProps, "open" | "onOpenChange"> & { onClosed?(): void; startOpen?: boolean }) {
  const [open, setOpen] = useState(props.startOpen ?? true);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        reopen
      </button>
      <ProjectFormDialog
        {...props}
        open={open}
        onOpenChange={(next) => {
          setOpen(next);
          if (!next) props.onClosed?.();
        }}
      />
    </>
  );
}

function deferred() {
  let resolve!: () => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<void>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

const nameField = () => screen.getByLabelText("Project name") as HTMLInputElement;
const descriptionField = () => screen.getByLabelText("Description (optional)") as HTMLTextAreaElement;
const type = (field: HTMLElement, value: string) => fireEvent.change(field, { target: { value } });
const pressEnter = (field: HTMLElement) => fireEvent.keyDown(field, { key: "Enter" });

const target = { id: 7, name: "Discovery", description: "First set" };

describe("ProjectFormDialog texts", () => {
  it.each([
    ["create", "Create project", "Name your canvas and optionally add context.", "Create", "", ""],
    ["rename", "Rename project", "Update the project name or add more context.", "Save", "Discovery", "First set"],
  ] as const)("in %s mode reads its own title, description and button, filled as the mode says", (mode, title, description, submit, name, text) => {
    render(<Owner mode={mode} initial={target} onSubmit={vi.fn()} />);
    const dialog = screen.getByRole("dialog", { name: title });
    expect(dialog.getAttribute("aria-describedby") && document.getElementById(dialog.getAttribute("aria-describedby")!)?.textContent).toBe(
      description,
    );
    expect(screen.getByRole("button", { name: submit }).getAttribute("type")).toBe("submit");
    expect(screen.getByRole("button", { name: "Cancel" }).getAttribute("type")).toBe("button");
    expect(nameField().placeholder).toBe("e.g. Discovery Responses");
    expect(descriptionField().placeholder).toBe("Add helpful context for this canvas...");
    expect(descriptionField().rows).toBe(4);
    expect([nameField().value, descriptionField().value]).toEqual([name, text]);
    expect(document.activeElement).toBe(nameField());
  });

  it("opens a rename of a project without description with an empty description field", () => {
    render(<Owner mode="rename" initial={{ id: 2, name: "Bare", description: null }} onSubmit={vi.fn()} />);
    expect([nameField().value, descriptionField().value]).toEqual(["Bare", ""]);
  });
});

describe("ProjectFormDialog submitting", () => {
  it.each(["", "   ", "\t \u00a0"])("refuses the blank name %j in the dialog and sends nothing", async (blank) => {
    const onSubmit = vi.fn<Submit>().mockResolvedValue(undefined);
    const onClosed = vi.fn();
    render(<Owner mode="create" onSubmit={onSubmit} onClosed={onClosed} />);
    type(nameField(), blank);
    type(descriptionField(), "kept");
    pressEnter(nameField());
    expect((await screen.findByRole("alert")).textContent).toBe("Project name is required");
    expect(onSubmit).not.toHaveBeenCalled();
    expect(onClosed).not.toHaveBeenCalled();
    expect([nameField().value, descriptionField().value]).toEqual([blank, "kept"]);
  });

  it.each([
    { name: "  Responses ", description: "  for the court ", sent: { name: "Responses", description: "for the court" } },
    { name: "Responses", description: "   ", sent: { name: "Responses" } },
    { name: "Responses", description: "", sent: { name: "Responses" } },
  ])("sends the trimmed name and description, no description when blank ($sent)", async ({ name, description, sent }) => {
    const onSubmit = vi.fn<Submit>().mockResolvedValue(undefined);
    render(<Owner mode="create" onSubmit={onSubmit} />);
    type(nameField(), name);
    type(descriptionField(), description);
    fireEvent.click(screen.getByRole("button", { name: "Create" }));
    await waitFor(() => expect(onSubmit).toHaveBeenCalledTimes(1));
    expect(onSubmit.mock.calls[0][0]).toStrictEqual(sent);
  });

  it("submits once on Enter in the name field, busy until the answer, then closes and opens empty again", async () => {
    const answer = deferred();
    const onSubmit = vi.fn<Submit>().mockReturnValue(answer.promise);
    const onClosed = vi.fn();
    render(<Owner mode="create" onSubmit={onSubmit} onClosed={onClosed} />);
    type(nameField(), "Matter");
    pressEnter(nameField());
    const busy = await screen.findByRole("button", { name: "Saving..." });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    pressEnter(nameField());
    fireEvent.submit(nameField().form!);
    expect(onSubmit).toHaveBeenCalledTimes(1);
    expect(onClosed).not.toHaveBeenCalled();
    await act(async () => answer.resolve());
    expect(onClosed).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "reopen" }));
    expect([nameField().value, descriptionField().value]).toEqual(["", ""]);
    expect(screen.getByRole("button", { name: "Create" })).toBeTruthy();
  });

  it("stays open with the command's error text and the user's text when the submission fails", async () => {
    const onSubmit = vi.fn<Submit>().mockRejectedValue("Failed to create project: database is locked");
    const onClosed = vi.fn();
    render(<Owner mode="create" onSubmit={onSubmit} onClosed={onClosed} />);
    type(nameField(), "Matter");
    type(descriptionField(), "notes");
    pressEnter(nameField());
    expect((await screen.findByRole("alert")).textContent).toBe("Failed to create project: database is locked");
    expect(onClosed).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog", { name: "Create project" })).toBeTruthy();
    expect([nameField().value, descriptionField().value]).toEqual(["Matter", "notes"]);
    expect((screen.getByRole("button", { name: "Create" }) as HTMLButtonElement).disabled).toBe(false);

    onSubmit.mockResolvedValueOnce(undefined);
    pressEnter(nameField());
    await waitFor(() => expect(onClosed).toHaveBeenCalledTimes(1));
    expect(onSubmit).toHaveBeenCalledTimes(2);
  });

  it("shows an Error's message", async () => {
    render(<Owner mode="rename" initial={target} onSubmit={() => Promise.reject(new Error("Project not found"))} />);
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Project not found");
  });
});

describe("ProjectFormDialog closing and opening", () => {
  it.each([
    ["Cancel", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" }))],
    ["Escape", () => fireEvent.keyDown(document.activeElement!, { key: "Escape" })],
    ["the close button", () => fireEvent.click(screen.getByRole("button", { name: "Close" }))],
  ])("a close by %s clears the error; the next opening resets the fields", async (_, close) => {
    const onClosed = vi.fn();
    render(<Owner mode="rename" initial={target} onSubmit={vi.fn()} onClosed={onClosed} />);
    type(nameField(), "  ");
    type(descriptionField(), "changed");
    pressEnter(nameField());
    await screen.findByRole("alert");
    close();
    expect(onClosed).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("button", { name: "reopen" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect([nameField().value, descriptionField().value]).toEqual(["Discovery", "First set"]);
  });

  it("refills the fields when the project it renames changes", () => {
    const { rerender } = render(
      <ProjectFormDialog mode="rename" open initial={target} onOpenChange={vi.fn()} onSubmit={vi.fn()} />,
    );
    type(nameField(), "typed");
    rerender(
      <ProjectFormDialog mode="rename" open initial={{ id: 8, name: "Other", description: null }} onOpenChange={vi.fn()} onSubmit={vi.fn()} />,
    );
    expect([nameField().value, descriptionField().value]).toEqual(["Other", ""]);
  });

  it("does not show on a new opening a failure that answered after the user had closed it", async () => {
    const answer = deferred();
    render(<Owner mode="create" onSubmit={() => answer.promise} />);
    type(nameField(), "Matter");
    pressEnter(nameField());
    await screen.findByRole("button", { name: "Saving..." });
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await act(async () => answer.reject("Failed to create project: late"));
    fireEvent.click(screen.getByRole("button", { name: "reopen" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(nameField().value).toBe("");
  });
});
