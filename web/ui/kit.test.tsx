import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Button } from "./Button";
import { OptionCheckbox, OptionToggle } from "./Checkbox";
import { cn } from "./cn";
import { ConfirmDialog } from "./ConfirmDialog";
import { Dialog, DialogContent, DialogHeader } from "./Dialog";
import { Spinner } from "./Spinner";

afterEach(cleanup);

const classes = (element: Element) => element.className.split(" ");

describe("cn", () => {
  it.each([
    [["px-4 bg-bg-primary", "bg-red-500"], "px-4 bg-red-500"],
    [["bg-bg-primary hover:bg-bg-tertiary", "bg-red-500"], "hover:bg-bg-tertiary bg-red-500"],
    [["hover:bg-bg-tertiary", "hover:bg-red-500"], "hover:bg-red-500"],
    [["dark:bg-white/5 focus-visible:outline-accent-primary", "dark:bg-black focus-visible:outline-red-500"], "dark:bg-black focus-visible:outline-red-500"],
    [["h-10 px-4", { "w-full": true, hidden: false }, null, ["gap-2"]], "h-10 px-4 w-full gap-2"],
  ])("merges %j into %j", (inputs, expected) => {
    expect(cn(...inputs)).toBe(expected);
  });
});

describe("controls", () => {
  it("merge the caller's classes last", () => {
    render(<Button className="w-full gap-2 bg-red-500">Go</Button>);
    const button = screen.getByRole("button", { name: "Go" });
    expect(classes(button)).toEqual(expect.arrayContaining(["w-full", "gap-2", "bg-red-500", "hover:bg-accent-hover"]));
    expect(classes(button)).not.toContain("bg-accent-primary");
    expect(button.getAttribute("type")).toBe("button");
  });

  it("draw a spinner of 24 by 24 without a size", () => {
    const { container } = render(<Spinner />);
    expect(classes(container.firstElementChild!)).toEqual(expect.arrayContaining(["h-6", "w-6", "animate-spin"]));
  });

  it.each([
    ["OptionCheckbox", (onChange: (v: boolean) => void) => <OptionCheckbox label="Show grid" checked={false} onChange={onChange} />],
    ["OptionToggle", (onChange: (v: boolean) => void) => <OptionToggle label="Show grid" checked={false} onChange={onChange} />],
  ])("toggle %s once from a click on its text", (_, make) => {
    const onChange = vi.fn();
    render(make(onChange));
    fireEvent.click(screen.getByText("Show grid"));
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange).toHaveBeenCalledWith(true);
  });

  it("show an option's description only when given", () => {
    const { container, rerender } = render(<OptionToggle label="Snap" checked onChange={() => undefined} />);
    expect(container.querySelector("label")!.textContent).toBe("Snap");
    rerender(<OptionToggle label="Snap" description="Cards land on the grid" checked onChange={() => undefined} />);
    expect(container.querySelector("label")!.textContent).toBe("SnapCards land on the grid");
  });

  it("render a dialog header without a description element when none is given", () => {
    render(
      <Dialog open onOpenChange={() => undefined}>
        <DialogContent>
          <DialogHeader title="Rename project" />
        </DialogContent>
      </Dialog>,
    );
    const dialog = screen.getByRole("dialog", { name: "Rename project" });
    const describedBy = dialog.getAttribute("aria-describedby");
    expect(describedBy && document.getElementById(describedBy)).toBeFalsy();
  });
});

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
