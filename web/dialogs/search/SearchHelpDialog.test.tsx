import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { SearchHelpDialog } from "./SearchHelpDialog";

afterEach(cleanup);

const section = (name: string) => screen.getByRole("region", { name });
const itemTexts = (element: HTMLElement) => within(element).getAllByRole("listitem").map((item) => item.textContent);

describe("the search help", () => {
  it("shows nothing while closed", () => {
    render(<SearchHelpDialog open={false} onOpenChange={() => undefined} />);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("lists the nine prefixes with short form, long form and description", () => {
    render(<SearchHelpDialog open onOpenChange={() => undefined} />);
    const dialog = screen.getByRole("dialog", { name: "Search Help" });
    expect(dialog.getAttribute("aria-describedby")).toBeTruthy();
    expect(itemTexts(section("Shortforms"))).toEqual([
      "n:note:Search node notes",
      "t:tag:Search tags",
      "l:label:Search relationship label",
      "rel:relationship:Relationship label",
      "name:name:Filename or display name",
      "type:type:File type/extension (e.g., pdf, docx, folder, file)",
      "created:created:Created date (>, <, >=, <=, range .., or exact)",
      "modified:modified:Modified date (>, <, >=, <=, range .., or exact)",
      "project:project:Filter projects (sidebar only)",
    ]);
  });

  it("states the precedence, tightest first, with its note", () => {
    render(<SearchHelpDialog open onOpenChange={() => undefined} />);
    const precedence = section("Precedence");
    expect(itemTexts(precedence)).toEqual(["Parentheses ()", "NOT / -", "AND", "OR"]);
    expect(within(precedence).getByText("Examples: A OR B AND C → A OR (B AND C); use parentheses for clarity.")).toBeTruthy();
  });

  it("lists the thirteen examples in order, then the two notes", () => {
    render(<SearchHelpDialog open onOpenChange={() => undefined} />);
    const examples = section("Examples");
    const queries = within(examples)
      .getAllByRole("listitem")
      .map((item) => item.querySelector("code")?.textContent);
    expect(queries).toEqual([
      "note:deposition",
      "note:deposition tag:witness tag:2024",
      "note:deposition OR note:testimony",
      "note:contract AND (tag:draft OR tag:review)",
      "note:contract AND NOT tag:archived",
      "note:contract -tag:archived",
      "tag:urgent OR tag:priority",
      "label:reply",
      "n:email OR n:call AND t:client",
      "type:pdf",
      "created:2024-01..2024-03",
      "modified:>2024-01-01 AND tag:active",
      "project:alpha",
    ]);
    expect(within(examples).getByText("Same as above using '-' negation shorthand.")).toBeTruthy();
    expect(
      within(examples).getByText(
        "Default search (no prefix) matches filename, display name, notes, and tags. Only relationship/label tokens affect arrows.",
      ),
    ).toBeTruthy();
    expect(within(examples).getByText("Clear search via Escape or the X in the search box.")).toBeTruthy();
  });

  it("asks its owner to close on Escape and through its close button", () => {
    const onOpenChange = vi.fn();
    render(<SearchHelpDialog open onOpenChange={onOpenChange} />);
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(onOpenChange.mock.calls).toEqual([[false], [false]]);
  });

  it("is as wide as 90% of the window, at most 72 rem, with a body that scrolls past 70% of its height", () => {
    render(<SearchHelpDialog open onOpenChange={() => undefined} />);
    const dialog = screen.getByRole("dialog");
    expect(dialog.className).toContain("w-[90vw]");
    expect(dialog.className).toContain("max-w-[72rem]");
    expect(dialog.className).not.toContain("w-[460px]");
    const body = section("Shortforms").parentElement!;
    expect(body.className).toContain("max-h-[70vh]");
    expect(body.className).toContain("overflow-y-auto");
  });
});
