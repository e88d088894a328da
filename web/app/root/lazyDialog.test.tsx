import { act, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { lazyDialog } from "./lazyDialog";

function Probe({ open }: { open: boolean }) {
  return <p>{open ? "shown" : "hidden"}</p>;
}

describe("lazyDialog", () => {
  it("loads the dialog's code at the first opening only, and keeps it mounted after", async () => {
    const load = vi.fn(async () => Probe);
    const Dialog = lazyDialog(load);
    const { rerender } = render(<Dialog open={false} />);
    expect(load).not.toHaveBeenCalled();
    expect(screen.queryByText(/shown|hidden/)).toBeNull();
    await act(async () => rerender(<Dialog open />));
    expect(await screen.findByText("shown")).toBeTruthy();
    await act(async () => rerender(<Dialog open={false} />));
    expect(screen.getByText("hidden")).toBeTruthy();
    await act(async () => rerender(<Dialog open />));
    expect(load).toHaveBeenCalledTimes(1);
  });
});
