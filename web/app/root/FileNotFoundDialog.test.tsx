import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { FileNode } from "../types";
import { FileNotFoundDialog } from "./FileNotFoundDialog";

afterEach(cleanup);

const node = { id: 1, fileName: "brief.pdf", filePath: "/cases/2024/brief.pdf" } as FileNode;

describe("file not found dialog", () => {
  it("names the file and its path and opens the last known folder", () => {
    const onReveal = vi.fn();
    const onClose = vi.fn();
    render(<FileNotFoundDialog isOpen node={node} onClose={onClose} onReveal={onReveal} />);
    expect(screen.getByRole("dialog", { name: "File Not Found" })).toBeTruthy();
    expect(screen.getByText("brief.pdf").tagName).toBe("STRONG");
    expect(screen.getByText("/cases/2024/brief.pdf")).toBeTruthy();
    expect(screen.getByText("It may have been moved, renamed, or deleted.")).toBeTruthy();
    fireEvent.click(screen.getByText("Open Last Known Folder"));
    expect(onReveal).toHaveBeenCalledWith(node);
    expect(onClose).toHaveBeenCalled();
  });

  it("renders nothing without a node and offers no folder without a reveal handler", () => {
    const { container } = render(<FileNotFoundDialog isOpen node={null} onClose={vi.fn()} />);
    expect(container.innerHTML).toBe("");
    render(<FileNotFoundDialog isOpen node={node} onClose={vi.fn()} />);
    expect(screen.queryByText("Open Last Known Folder")).toBeNull();
  });
});
