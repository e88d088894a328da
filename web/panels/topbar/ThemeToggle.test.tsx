import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { settle, type FakeCommands } from "../../app/testing/fakeCommands";
import { freshPage } from "../../app/testing/freshPage";
import { ThemeToggle } from "./ThemeToggle";

let fake: FakeCommands;
beforeEach(() => {
  fake = freshPage();
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const pressed = () =>
  screen.getAllByRole("button").filter((button) => button.getAttribute("aria-pressed") === "true").map((button) => button.title);

describe("the theme switch", () => {
  it("offers the three themes and marks the stored one", () => {
    render(<ThemeToggle />);
    expect(screen.getAllByRole("button").map((button) => button.title)).toEqual(["Light Mode", "Dark Mode", "System Theme"]);
    expect(pressed()).toEqual(["Light Mode"]);
  });

  it("switches the page's dark class and stores the choice", async () => {
    render(<ThemeToggle />);
    fireEvent.click(screen.getByTitle("Dark Mode"));
    await act(() => settle());
    expect(document.documentElement.classList.contains("dark")).toBe(true);
    expect(fake.preferences.get("theme")).toBe("dark");
    expect(pressed()).toEqual(["Dark Mode"]);

    fireEvent.click(screen.getByTitle("Light Mode"));
    await act(() => settle());
    expect(document.documentElement.classList.contains("dark")).toBe(false);
    expect(fake.preferences.get("theme")).toBe("light");
  });

  it("keeps System Theme selected while the shown palette follows the system", () => {
    usePreferencesStore.setState({ theme: "system", effectiveTheme: "light" });
    render(<ThemeToggle />);
    act(() => usePreferencesStore.setState({ effectiveTheme: "dark" }));
    expect(pressed()).toEqual(["System Theme"]);
  });

  it("logs a choice that could not be stored and keeps it shown", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    fake.fail("set_app_preference", "disk full");
    render(<ThemeToggle />);
    fireEvent.click(screen.getByTitle("System Theme"));
    await act(() => settle());
    expect(pressed()).toEqual(["System Theme"]);
    expect(error).toHaveBeenCalledWith("[preferences] theme not stored", expect.anything());
    expect(fake.preferences.get("theme")).toBeUndefined();
  });
});
