import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { OptionCheckbox, OptionToggle } from "./Checkbox";

afterEach(cleanup);

describe("controls", () => {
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
});
