import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { Dialog, DialogContent, DialogHeader } from "./Dialog";
import { isModalDialogOpen } from "./modalDialog";

afterEach(cleanup);

describe("controls", () => {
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

describe("the modal dialog", () => {
  it("is known to be open while shown, and keeps the Escape that closes it from the page's shortcuts", () => {
    const closed: boolean[] = [];
    const seenByPage: string[] = [];
    const onWindow = (event: KeyboardEvent) => seenByPage.push(event.key);
    window.addEventListener("keydown", onWindow);
    const view = render(
      <Dialog open onOpenChange={(open) => closed.push(!open)}>
        <DialogContent>
          <DialogHeader title="Remove nodes" />
        </DialogContent>
      </Dialog>,
    );
    expect(isModalDialogOpen()).toBe(true);
    const dialog = screen.getByRole("dialog");
    dialog.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }));
    dialog.dispatchEvent(new KeyboardEvent("keydown", { key: "a", bubbles: true, cancelable: true }));
    expect(closed).toEqual([true]);
    expect(seenByPage).toEqual(["a"]);
    view.unmount();
    expect(isModalDialogOpen()).toBe(false);
    window.removeEventListener("keydown", onWindow);
  });
});
