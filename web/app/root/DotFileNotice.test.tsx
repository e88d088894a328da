import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DotFileNotice } from "./DotFileNotice";

afterEach(cleanup);

describe("dot file notice", () => {
  it("explains the skipped files and closes with Got it", () => {
    const onOpenChange = vi.fn();
    render(<DotFileNotice open onOpenChange={onOpenChange} />);
    expect(screen.getByRole("dialog", { name: "Dot files are not supported" })).toBeTruthy();
    expect(screen.getByText("Hidden files (such as .DS_Store) are skipped. Please drop visible files and folders.")).toBeTruthy();
    fireEvent.click(screen.getByText("Got it"));
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });
});
