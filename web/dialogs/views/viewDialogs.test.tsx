import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { GenerateTimelineDialog, GenerateTreeDialog } from ".";

afterEach(cleanup);

type Props = { open: boolean; onOpenChange(open: boolean): void; onGenerate(choices: object): void; generating?: boolean };

const DIALOGS = [
  {
    name: "timeline",
    Dialog: GenerateTimelineDialog as (props: Props) => JSX.Element | null,
    title: "Generate Timeline View",
    description: "Choose how to sort files before generating.",
    generate: "Generate Timeline",
    directions: ["Right →", "Left ←", "Down ↓", "Up ↑"],
    defaults: { sortBy: "modified", direction: "right" },
  },
  {
    name: "tree",
    Dialog: GenerateTreeDialog as (props: Props) => JSX.Element | null,
    title: "Generate Tree View",
    description: "Choose the direction for the tree layout.",
    generate: "Generate Tree",
    directions: ["Down ↓", "Up ↑", "Right →", "Left ←"],
    defaults: { direction: "down" },
  },
] as const;

function show(Dialog: (props: Props) => JSX.Element | null, extra: Partial<Props> = {}) {
  const onOpenChange = vi.fn();
  const onGenerate = vi.fn();
  const view = render(<Dialog open onOpenChange={onOpenChange} onGenerate={onGenerate} {...extra} />);
  const rerender = (props: Partial<Props>) =>
    view.rerender(<Dialog open onOpenChange={onOpenChange} onGenerate={onGenerate} {...extra} {...props} />);
  return { onOpenChange, onGenerate, rerender };
}

const chosen = () =>
  screen
    .getAllByRole("button", { pressed: true })
    .map((button) => button.textContent);

describe.each(DIALOGS)("the $name dialog", ({ Dialog, title, description, generate, directions, defaults }) => {
  it("shows its texts, the directions in order and the default choice", () => {
    show(Dialog);
    const dialog = screen.getByRole("dialog", { name: title });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(screen.getByText(description)).toBeTruthy();
    const group = within(dialog).getByRole("group", { name: "Direction" });
    expect(within(group).getAllByRole("button").map((button) => button.textContent)).toEqual(directions);
    expect(chosen()).toEqual([directions[0]]);
    expect(within(dialog).getAllByRole("button").slice(-2).map((button) => button.textContent)).toEqual(["Cancel", generate]);
  });

  it("renders nothing while closed", () => {
    render(<Dialog open={false} onOpenChange={vi.fn()} onGenerate={vi.fn()} />);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("sends the default choices and stays open", () => {
    const { onGenerate, onOpenChange } = show(Dialog);
    fireEvent.click(screen.getByText(generate));
    expect(onGenerate).toHaveBeenCalledWith(defaults);
    expect(onOpenChange).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog")).toBeTruthy();
  });

  it("closes on a press outside its panel, not on a press inside or on Escape", () => {
    const { onOpenChange } = show(Dialog);
    const dialog = screen.getByRole("dialog");
    fireEvent.mouseDown(screen.getByText(description));
    fireEvent.keyDown(dialog, { key: "Escape" });
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onOpenChange).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.body);
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });

  it("stops listening for presses once closed", () => {
    const { onOpenChange, rerender } = show(Dialog);
    rerender({ open: false });
    fireEvent.mouseDown(document.body);
    expect(onOpenChange).not.toHaveBeenCalled();
  });

  it("shows the defaults again at every opening, and after Cancel", () => {
    const { onOpenChange, rerender } = show(Dialog);
    fireEvent.click(screen.getByText("Up ↑"));
    expect(chosen()).toEqual(["Up ↑"]);
    rerender({ open: false });
    rerender({ open: true });
    expect(chosen()).toEqual([directions[0]]);

    fireEvent.click(screen.getByText("Left ←"));
    fireEvent.click(screen.getByText("Cancel"));
    expect(onOpenChange).toHaveBeenCalledWith(false);
    // An owner that keeps it open still sees the defaults after Cancel.
    expect(chosen()).toEqual([directions[0]]);
  });

  it("sends nothing while its command runs", () => {
    const { onGenerate, rerender } = show(Dialog, { generating: true });
    const button = screen.getByText(generate) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    fireEvent.click(button);
    expect(onGenerate).not.toHaveBeenCalled();
    rerender({ generating: false });
    fireEvent.click(button);
    expect(onGenerate).toHaveBeenCalledTimes(1);
  });
});

describe("the timeline dialog's choices", () => {
  it("offers the two sort orders and sends the ones chosen", () => {
    const { onGenerate } = show(GenerateTimelineDialog as (props: Props) => JSX.Element | null);
    const select = screen.getByLabelText("Sort Files By") as HTMLSelectElement;
    expect(select.id).toBe("sort-by");
    expect([...select.options].map((option) => [option.value, option.text])).toEqual([
      ["modified", "Last Modified Date"],
      ["created", "Creation Date"],
    ]);
    expect(select.value).toBe("modified");
    fireEvent.change(select, { target: { value: "created" } });
    fireEvent.click(screen.getByText("Up ↑"));
    fireEvent.click(screen.getByText("Generate Timeline"));
    expect(onGenerate).toHaveBeenCalledWith({ sortBy: "created", direction: "up" });
  });

  it("starts again from Last Modified Date when reopened", () => {
    const Dialog = GenerateTimelineDialog as (props: Props) => JSX.Element | null;
    const { rerender } = show(Dialog);
    fireEvent.change(screen.getByLabelText("Sort Files By"), { target: { value: "created" } });
    rerender({ open: false });
    rerender({ open: true });
    expect((screen.getByLabelText("Sort Files By") as HTMLSelectElement).value).toBe("modified");
  });
});

describe("the tree dialog's choice", () => {
  it("sends the direction chosen and nothing else", () => {
    const { onGenerate } = show(GenerateTreeDialog as (props: Props) => JSX.Element | null);
    fireEvent.click(screen.getByText("Right →"));
    fireEvent.click(screen.getByText("Generate Tree"));
    expect(onGenerate).toHaveBeenCalledWith({ direction: "right" });
  });
});
