import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ConfirmDialog } from "./ConfirmDialog";

afterEach(cleanup);

const classes = (element: Element) => element.className.split(" ");

describe("ConfirmDialog", () => {
  function deferred() {
    let settle!: { resolve: () => void; reject: (e: unknown) => void };
    const promise = new Promise<void>((resolve, reject) => (settle = { resolve, reject }));
    return { promise, ...settle };
  }

  function renderConfirm(onConfirm: () => Promise<void>, variant: "default" | "destructive" = "default") {
    const onOpenChange = vi.fn();
    render(
      <ConfirmDialog
        open
        onOpenChange={onOpenChange}
        title="Remove nodes"
        description="This will remove all files and relationships."
        onConfirm={onConfirm}
        confirmText="Remove"
        variant={variant}
      />,
    );
    return onOpenChange;
  }

  it("is busy until its action succeeds, ignores further presses meanwhile, then closes", async () => {
    const pending = deferred();
    const onConfirm = vi.fn(() => pending.promise);
    const onOpenChange = renderConfirm(onConfirm);
    fireEvent.click(screen.getByRole("button", { name: "Remove" }));
    const busy = screen.getByRole("button", { name: "Processing..." });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(busy);
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onOpenChange).not.toHaveBeenCalled();
    await act(async () => pending.resolve());
    expect(onOpenChange).toHaveBeenCalledWith(false);
    expect(screen.getByRole("button", { name: "Remove" })).toBeTruthy();
  });

  it("stays open and idle when its action fails, and cancels while busy", async () => {
    const pending = deferred();
    const onOpenChange = renderConfirm(() => pending.promise);
    fireEvent.click(screen.getByRole("button", { name: "Remove" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onOpenChange).toHaveBeenCalledWith(false);
    onOpenChange.mockClear();
    await act(async () => pending.reject(new Error("locked")));
    expect(onOpenChange).not.toHaveBeenCalled();
    expect((screen.getByRole("button", { name: "Remove" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("shows a red confirm button in both themes when destructive", () => {
    renderConfirm(async () => undefined, "destructive");
    const button = classes(screen.getByRole("button", { name: "Remove" }));
    expect(button).toEqual(expect.arrayContaining(["bg-[#dc2626]", "hover:bg-[#b91c1c]", "dark:bg-[#dc2626]"]));
    expect(button).not.toContain("dark:bg-accent-cyan/80");
  });
});
