import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dispatchNativeEvent } from "../../app/bridge";
import { DEFAULT_PRIVILEGE_TERMS } from "../../app/preferences/keys";
import { flushPendingSaves } from "../../app/root/pendingSaves";
import { UPDATE_DOWNLOAD_EVENT } from "../../app/root/updates";
import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { settle, type FakeCommands } from "../../app/testing/fakeCommands";
import { freshPage } from "../../app/testing/freshPage";
import { PreferencesDialog } from "./PreferencesDialog";
import { usePreferencesDialogState } from "./preferencesDialogState";

let fake: FakeCommands;
beforeEach(async () => {
  fake = freshPage();
  usePreferencesDialogState.setState(usePreferencesDialogState.getInitialState(), true);
  await usePreferencesStore.getState().loadPreferences();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** The dialog as the root renders it: always mounted, opened and closed through `open`. */
function renderDialog(open = true) {
  const onOpenChange = vi.fn();
  const view = render(<PreferencesDialog open={open} onOpenChange={onOpenChange} />);
  const setOpen = (next: boolean) => view.rerender(<PreferencesDialog open={next} onOpenChange={onOpenChange} />);
  return { onOpenChange, setOpen };
}

const answers = () => act(() => settle());
const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));
const panel = () => screen.getByRole("tabpanel");
const chips = () => screen.queryAllByTestId("privilege-term").map((chip) => chip.textContent);
const lastChip = () => chips()[chips().length - 1];
const termsStatus = () => screen.getByTestId("privilege-terms-status").textContent;
const termField = () => screen.getByPlaceholderText("Add term and press Enter...") as HTMLTextAreaElement;
const enterTerms = (text: string, shiftKey = false) => {
  fireEvent.change(termField(), { target: { value: text } });
  fireEvent.keyDown(termField(), { key: "Enter", shiftKey });
};
const wait = (ms: number) =>
  act(() => {
    vi.advanceTimersByTime(ms);
  });
const termWrites = () => fake.callsOf("set_app_preference").filter((call) => call.key === "privilege_terms");

describe("the dialog's frame", () => {
  it("shows its title, description and the five tabs in order, Canvas first", () => {
    renderDialog();
    const dialog = screen.getByRole("dialog", { name: "Preferences" });
    expect(within(dialog).getByText("Defaults for new projects and canvas behavior.")).toBeTruthy();
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual([
      "Canvas",
      "Appearance",
      "Privilege Shield",
      "General",
      "Updates",
    ]);
    expect(screen.getByRole("tab", { name: "Canvas" }).getAttribute("aria-selected")).toBe("true");
  });

  it("keeps the chosen tab across closing and reopening", () => {
    const { setOpen } = renderDialog();
    tab("Updates");
    setOpen(false);
    expect(screen.queryByRole("dialog")).toBeNull();
    setOpen(true);
    expect(screen.getByRole("tab", { name: "Updates" }).getAttribute("aria-selected")).toBe("true");
    expect(within(panel()).getByText("Auto-check on launch")).toBeTruthy();
  });

  it("asks its owner to close on Escape", () => {
    const { onOpenChange } = renderDialog();
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });
});

describe("the Canvas tab", () => {
  it.each([
    ["Grid visible by default", "New projects start with the background grid toggled on.", "grid_default", "gridDefault", true],
    ["Alignment guides by default", "Show smart guides when positioning nodes in new projects.", "align_default", "alignDefault", true],
    ["Snap to grid by default", "New projects start with snap-to-grid enabled.", "snap_default", "snapDefault", false],
  ] as const)("%s: a click on its description toggles and stores it", async (label, description, key, field, initial) => {
    renderDialog();
    const box = screen.getByRole("checkbox", { name: new RegExp(label) }) as HTMLInputElement;
    expect(box.checked).toBe(initial);
    fireEvent.click(screen.getByText(description));
    await answers();
    expect(usePreferencesStore.getState()[field]).toBe(!initial);
    expect(fake.preferences.get(key)).toBe(String(!initial));
    expect(box.checked).toBe(!initial);
  });

  it("keeps a toggle that could not be stored as set, without a message", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    fake.fail("set_app_preference", "disk full");
    renderDialog();
    fireEvent.click(screen.getByText("Grid visible by default"));
    await answers();
    expect((screen.getByRole("checkbox", { name: /Grid visible/ }) as HTMLInputElement).checked).toBe(false);
    expect(fake.preferences.has("grid_default")).toBe(false);
  });
});

describe("the Appearance tab", () => {
  const tilePressed = () =>
    ["Light", "Dark", "System"].filter((name) => screen.getByRole("button", { name }).getAttribute("aria-pressed") === "true");

  it("marks the current theme's tile and applies a clicked one at once", async () => {
    renderDialog();
    tab("Appearance");
    expect(tilePressed()).toEqual(["Light"]);
    fireEvent.click(screen.getByRole("button", { name: "Dark" }));
    expect(document.documentElement.classList.contains("dark")).toBe(true);
    await answers();
    expect(fake.preferences.get("theme")).toBe("dark");
    expect(tilePressed()).toEqual(["Dark"]);
    fireEvent.click(screen.getByRole("button", { name: "System" }));
    await answers();
    expect(fake.preferences.get("theme")).toBe("system");
    expect(tilePressed()).toEqual(["System"]);
  });

  it("shows the two sliders with their ranges and values and stores a moved one", async () => {
    renderDialog();
    tab("Appearance");
    const thickness = screen.getByRole("slider", { name: "Arrow thickness" }) as HTMLInputElement;
    const size = screen.getByRole("slider", { name: "Arrow label font size" }) as HTMLInputElement;
    expect([thickness.min, thickness.max, thickness.step, thickness.value]).toEqual(["1", "5", "1", "2"]);
    expect([size.min, size.max, size.step, size.value]).toEqual(["10", "18", "2", "12"]);
    expect(within(panel()).getByText("Applies globally to all projects.")).toBeTruthy();
    expect(within(panel()).getByText("2px")).toBeTruthy();

    fireEvent.change(thickness, { target: { value: "4" } });
    fireEvent.change(size, { target: { value: "16" } });
    await answers();
    expect(usePreferencesStore.getState()).toMatchObject({ arrowThickness: 4, arrowLabelFontSize: 16 });
    expect([fake.preferences.get("arrow_thickness"), fake.preferences.get("arrow_label_font")]).toEqual(["4", "16"]);
    expect(within(panel()).getByText("4px")).toBeTruthy();
    expect(within(panel()).getByText("16px")).toBeTruthy();
  });
});

describe("the Privilege Shield tab", () => {
  beforeEach(() => vi.useFakeTimers());

  function openShield() {
    const view = renderDialog();
    tab("Privilege Shield");
    return view;
  }

  it("shows its texts, both field toggles and the stored terms as chips with remove buttons", async () => {
    openShield();
    const page = panel();
    for (const text of [
      "Choose which fields are scanned for privileged/confidential markers.",
      "Flag nodes whose file path contains sensitive terms.",
      "Flag nodes whose tags contain sensitive terms.",
      "Sensitive terms",
      "Terms matched against the selected fields above. Press Enter to add, click the chip × to remove.",
      "Shields on the canvas and exports respect these settings. Disable both to suppress privilege highlighting.",
    ]) {
      expect(within(page).getByText(text)).toBeTruthy();
    }
    expect(chips()).toEqual([...DEFAULT_PRIVILEGE_TERMS]);
    expect(screen.getByRole("button", { name: "Remove do not distribute" })).toBeTruthy();
    expect(termField().rows).toBe(2);
    expect(termField().getAttribute("autocomplete")).toBe("off");
    expect(termsStatus()).toBe("");

    fireEvent.click(screen.getByText("Match tags"));
    await answers();
    expect(fake.preferences.get("privilege_tags_default")).toBe("false");
  });

  it("adds the valid pieces on Enter, clears the field, and writes once a second after the last change", async () => {
    usePreferencesStore.setState({ privilegeTerms: ["x"] });
    openShield();
    enterTerms("a, b, c#d,,A");
    expect(chips()).toEqual(["x", "a", "b"]);
    expect(termField().value).toBe("");
    expect(termsStatus()).toBe("Saving...");

    await wait(600);
    fireEvent.click(screen.getByRole("button", { name: "Remove x" }));
    expect(chips()).toEqual(["a", "b"]);
    await wait(999);
    expect(termWrites()).toEqual([]);
    await wait(1);
    await answers();
    expect(termWrites()).toEqual([{ key: "privilege_terms", value: "a,b" }]);
    expect(termsStatus()).toBe("Saved");
    expect(chips()).toEqual(["a", "b"]);
  });

  it("Enter with Shift adds too, and a blank field changes nothing", async () => {
    openShield();
    enterTerms("   ");
    expect(termsStatus()).toBe("");
    enterTerms("secret", true);
    expect(lastChip()).toBe("secret");
  });

  it("a repeat in another case adds nothing, but is still saved", async () => {
    openShield();
    enterTerms("LEGAL");
    expect(chips()).toEqual([...DEFAULT_PRIVILEGE_TERMS]);
    expect(termsStatus()).toBe("Saving...");
    await wait(1000);
    await answers();
    expect(termsStatus()).toBe("Saved");
    expect(termWrites()).toHaveLength(1);
  });

  it("a failed write returns the status to nothing", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    fake.fail("set_app_preference", "disk full");
    openShield();
    enterTerms("secret");
    await wait(1000);
    await answers();
    expect(termsStatus()).toBe("");
  });

  it("closing within a second of an edit writes the edit at once, and reopening shows it", async () => {
    const { setOpen } = openShield();
    enterTerms("secret");
    await wait(300);
    setOpen(false);
    await answers();
    expect(termWrites()).toEqual([{ key: "privilege_terms", value: [...DEFAULT_PRIVILEGE_TERMS, "secret"].join(",") }]);
    await wait(2000);
    expect(termWrites()).toHaveLength(1);
    setOpen(true);
    expect(lastChip()).toBe("secret");
    expect(termsStatus()).toBe("");
  });

  it("a waiting edit is written when the page flushes its pending saves", async () => {
    openShield();
    enterTerms("secret");
    await act(() => flushPendingSaves());
    expect(termWrites()).toHaveLength(1);
    await wait(2000);
    expect(termWrites()).toHaveLength(1);
  });

  it("switching tabs keeps a waiting edit", async () => {
    openShield();
    enterTerms("secret");
    tab("Canvas");
    await wait(1000);
    await answers();
    expect(termWrites()).toHaveLength(1);
    tab("Privilege Shield");
    expect(lastChip()).toBe("secret");
  });

  it("a change of the stored terms elsewhere shows them and drops the waiting edit", async () => {
    openShield();
    enterTerms("secret");
    act(() => usePreferencesStore.setState({ privilegeTerms: ["other"] }));
    expect(chips()).toEqual(["other"]);
    expect(termsStatus()).toBe("");
    await wait(2000);
    expect(termWrites()).toEqual([]);
  });
});

describe("the General tab", () => {
  const openReset = () => {
    renderDialog();
    tab("General");
    expect(within(panel()).getByText("Manage global defaults.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Reset all preferences" }));
    return screen.getByRole("dialog", { name: "Reset preferences" });
  };

  it("resets everything through the confirmation, and the terms show the defaults again", async () => {
    fake.preferences.set("privilege_terms", "only");
    fake.preferences.set("theme", "dark");
    await usePreferencesStore.getState().loadPreferences();
    const confirm = openReset();
    expect(within(confirm).getByText("This will restore all preferences to their defaults.")).toBeTruthy();
    fireEvent.click(within(confirm).getByRole("button", { name: "Reset" }));
    await answers();
    expect(screen.queryByRole("dialog", { name: "Reset preferences" })).toBeNull();
    expect(fake.preferences.get("privilege_terms")).toBe(DEFAULT_PRIVILEGE_TERMS.join(","));
    expect(fake.preferences.get("theme")).toBe("light");
    tab("Privilege Shield");
    expect(chips()).toEqual([...DEFAULT_PRIVILEGE_TERMS]);
  });

  it("a failed reset keeps the confirmation open with its buttons enabled again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    fake.fail("set_app_preference", "database is locked", { when: (args) => args.key === "theme" });
    const confirm = openReset();
    const reset = within(confirm).getByRole("button", { name: "Reset" });
    const held = fake.hold("set_app_preference");
    fireEvent.click(reset);
    await answers();
    expect(within(confirm).getByRole("button", { name: "Processing..." }).hasAttribute("disabled")).toBe(true);
    await act(() => held.done());
    await answers();
    expect(screen.getByRole("dialog", { name: "Reset preferences" })).toBeTruthy();
    const buttons = within(confirm).getAllByRole("button").filter((b) => b.textContent !== "Close");
    expect(buttons.map((b) => [b.textContent, b.hasAttribute("disabled")])).toEqual([
      ["Cancel", false],
      ["Reset", false],
    ]);
  });

  it("Cancel closes the confirmation and resets nothing", async () => {
    const confirm = openReset();
    fireEvent.click(within(confirm).getByRole("button", { name: "Cancel" }));
    await answers();
    expect(screen.queryByRole("dialog", { name: "Reset preferences" })).toBeNull();
    expect(fake.callsOf("set_app_preference")).toEqual([]);
  });
});

describe("the Updates tab", () => {
  const offered = { available: true, version: "0.2.0", currentVersion: "0.1.0", notes: null, pubDate: null };
  const checkButton = () => screen.getByTestId("check-for-updates") as HTMLButtonElement;
  const status = () => screen.queryByTestId("update-status")?.textContent ?? null;

  function openUpdates() {
    const view = renderDialog();
    tab("Updates");
    return view;
  }

  it("auto-check follows the stored preference and a change starts no check", async () => {
    openUpdates();
    expect(within(panel()).getByText("Check for updates once when the app starts.")).toBeTruthy();
    const box = screen.getByRole("checkbox", { name: /Auto-check on launch/ }) as HTMLInputElement;
    expect(box.checked).toBe(true);
    fireEvent.click(screen.getByText("Auto-check on launch"));
    await answers();
    expect(fake.preferences.get("auto_update_on_launch")).toBe("false");
    expect(box.checked).toBe(false);
    expect(fake.callsOf("updater:check")).toEqual([]);
  });

  it("with no newer release: Checking… on a disabled button, then You’re up to date. with the button enabled", async () => {
    fake.override("updater:check", () => null);
    const held = fake.hold("updater:check");
    openUpdates();
    expect(within(panel()).getByText("Check now for a new version and install if available.")).toBeTruthy();
    expect(checkButton().textContent).toBe("Check for updates");
    fireEvent.click(checkButton());
    await answers();
    expect(checkButton().textContent).toBe("Checking…");
    expect(checkButton().disabled).toBe(true);
    expect(status()).toBeNull();
    await act(() => held.done());
    expect(status()).toBe("You’re up to date.");
    expect(checkButton().disabled).toBe(false);
    expect(fake.callsOf("updater:download_and_install")).toEqual([]);
  });

  it("with a newer release: the rounded progress, then Update installed. Restarting… and the relaunch", async () => {
    fake.override("updater:check", () => offered);
    fake.override("updater:download_and_install", () => null);
    fake.override("process:restart", () => null);
    const held = fake.hold("updater:download_and_install");
    openUpdates();
    fireEvent.click(checkButton());
    await answers();
    expect(checkButton().textContent).toBe("Downloading…");
    expect(checkButton().disabled).toBe(true);
    // Started, with an unknown length: no readout yet.
    act(() => dispatchNativeEvent(UPDATE_DOWNLOAD_EVENT, { event: "Started", contentLength: null, downloaded: 0 }));
    expect(status()).toBeNull();
    act(() => dispatchNativeEvent(UPDATE_DOWNLOAD_EVENT, { event: "Progress", chunkLength: 10, downloaded: 10, percent: 42.6 }));
    expect(status()).toBe("Downloading… 43%");
    act(() => dispatchNativeEvent(UPDATE_DOWNLOAD_EVENT, { event: "Progress", chunkLength: 10, downloaded: 20 }));
    expect(status()).toBe("Downloading… 43%");
    expect(fake.callsOf("process:restart")).toEqual([]);
    await act(() => held.done());
    await answers();
    expect(status()).toBe("Update installed. Restarting…");
    expect(fake.callsOf("process:restart")).toHaveLength(1);
  });

  it.each([
    ["the check", "updater:check", "the release manifest is not valid JSON"],
    ["the download", "updater:download_and_install", "the release file does not match its signature"],
    ["the relaunch", "process:restart", "could not re-execute the program"],
  ])("a failure of %s shows Update failed: with the updater's text, in red", async (_case, failing, text) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    fake.override("updater:check", () => offered);
    fake.override("updater:download_and_install", () => null);
    fake.override("process:restart", () => null);
    fake.fail(failing, text);
    openUpdates();
    fireEvent.click(checkButton());
    await answers();
    expect(status()).toBe(`Update failed: ${text}`);
    expect(screen.getByTestId("update-status").className).toMatch(/text-red-600/);
    expect(checkButton().disabled).toBe(false);
  });

  it("keeps the last status across closing and reopening, and a new check clears it", async () => {
    fake.override("updater:check", () => null);
    const { setOpen } = openUpdates();
    fireEvent.click(checkButton());
    await answers();
    setOpen(false);
    setOpen(true);
    expect(status()).toBe("You’re up to date.");
    const held = fake.hold("updater:check");
    fireEvent.click(checkButton());
    await answers();
    expect(status()).toBeNull();
    await act(() => held.done());
  });

  it("a second press while checking starts no second check", async () => {
    fake.override("updater:check", () => null);
    const held = fake.hold("updater:check");
    openUpdates();
    fireEvent.click(checkButton());
    await act(() => usePreferencesDialogState.getState().checkForUpdates());
    expect(fake.callsOf("updater:check")).toHaveLength(1);
    await act(() => held.done());
  });
});
