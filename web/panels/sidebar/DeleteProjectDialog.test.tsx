import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DeleteProjectDialog, type DeleteProjectDialogProps } from "./DeleteProjectDialog";

afterEach(cleanup);

function Owner(props: Omit<DeleteProjectDialogProps, "open" | "onOpenChange"> & { onClosed?(): void }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        reopen
      </button>
      <DeleteProjectDialog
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

const body = () => screen.getByText(/^You're about to delete/);

describe("DeleteProjectDialog", () => {
  it.each([
    [{ id: 3, name: "Discovery" }, "You're about to delete Discovery."],
    [null, "You're about to delete this project."],
  ])("names what it deletes (%j)", (project, text) => {
    render(<Owner project={project} onConfirm={vi.fn()} />);
    const dialog = screen.getByRole("dialog", { name: "Delete project" });
    expect(document.getElementById(dialog.getAttribute("aria-describedby")!)?.textContent).toBe(
      "This will remove all files and relationships. Original files in Finder/Explorer won't be affected.",
    );
    expect(body().textContent).toBe(text);
  });

  it("confirms once, reads Deleting... while it runs, and closes when it succeeded", async () => {
    let finish!: () => void;
    const onConfirm = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const onClosed = vi.fn();
    render(<Owner project={{ id: 3, name: "Discovery" }} onConfirm={onConfirm} onClosed={onClosed} />);
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    const busy = screen.getByRole("button", { name: "Deleting..." }) as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    fireEvent.click(busy);
    expect(onConfirm).toHaveBeenCalledTimes(1);
    await act(async () => finish());
    expect(onClosed).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("does nothing on Delete without a project", () => {
    const onConfirm = vi.fn(() => Promise.resolve());
    const onClosed = vi.fn();
    render(<Owner project={null} onConfirm={onConfirm} onClosed={onClosed} />);
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(onConfirm).not.toHaveBeenCalled();
    expect(onClosed).not.toHaveBeenCalled();
  });

  it("stays open with the command's error text when the deletion fails; Cancel closes and clears it", async () => {
    const onClosed = vi.fn();
    render(
      <Owner project={{ id: 3, name: "Discovery" }} onConfirm={() => Promise.reject("Failed to delete project: disk I/O error")} onClosed={onClosed} />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Failed to delete project: disk I/O error");
    expect(onClosed).not.toHaveBeenCalled();
    expect((screen.getByRole("button", { name: "Delete" }) as HTMLButtonElement).disabled).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onClosed).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("button", { name: "reopen" }));
    await waitFor(() => expect(screen.getByRole("dialog")).toBeTruthy());
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
