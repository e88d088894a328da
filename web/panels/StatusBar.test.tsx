import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { StatusBar } from "./StatusBar";

afterEach(cleanup);

describe("status bar", () => {
  it("always uses the plural words and shows the selection and last action only when there are any", () => {
    const { rerender } = render(<StatusBar nodeCount={1} relationshipCount={1} selectedCount={0} lastAction={null} />);
    expect(screen.getByTestId("status-counts").textContent).toBe("1 nodes, 1 relationships");
    expect(screen.queryByTestId("status-selected")).toBeNull();
    expect(screen.queryByTestId("status-last-action")).toBeNull();
    rerender(<StatusBar nodeCount={0} relationshipCount={0} selectedCount={3} lastAction="Undone: Nodes moved" />);
    expect(screen.getByTestId("status-counts").textContent).toBe("0 nodes, 0 relationships");
    expect(screen.getByTestId("status-selected").textContent).toBe("3 selected");
    expect(screen.getByTestId("status-last-action").textContent).toBe("Undone: Nodes moved");
  });

  it("opens the preferences", () => {
    const open = vi.fn();
    render(<StatusBar nodeCount={0} relationshipCount={0} selectedCount={0} lastAction={null} onOpenPreferences={open} />);
    fireEvent.click(screen.getByText("⚙️ Preferences"));
    expect(open).toHaveBeenCalled();
  });
});
