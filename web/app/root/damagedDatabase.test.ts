import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { settle, type FakeCommands } from "../testing/fakeCommands";
import { freshPage } from "../testing/freshPage";
import { resetDatabaseDamageReport } from "./damagedDatabase";
import { useStartup } from "./useStartup";

let fake: FakeCommands;
let alerts: string[];

beforeEach(() => {
  fake = freshPage();
  resetDatabaseDamageReport();
  alerts = [];
  vi.spyOn(window, "alert").mockImplementation((text) => void alerts.push(String(text)));
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  fake.override("path:resolve_directory", (args) => (args.directory === "Data" ? "/home/me/.local/share" : "/x"));
  fake.override("path:join", (args) => (args.paths as string[]).join("/"));
});
afterEach(() => vi.restoreAllMocks());

const FILE = "/home/me/.local/share/corvanta/corvanta.db";

describe("the initial project load on a damaged database", () => {
  it.each([
    ["Failed to query projects: database disk image is malformed"],
    ["Failed to configure database: file is not a database"],
    ["Failed to initialize schema: malformed database schema (projects) - invalid rootpage"],
  ])("names the file and the error once: %s", async (error) => {
    fake.fail("list_projects", error, { times: 3 });
    const page = renderHook(({ id }) => useStartup(id, () => undefined), { initialProps: { id: null as number | null } });
    await settle();
    // The routine runs again when the project changes; the damage is told only once.
    page.rerender({ id: 7 });
    await settle();
    expect(alerts).toHaveLength(1);
    expect(alerts[0]).toContain(`The database file ${FILE} is damaged: ${error}`);
    expect(alerts[0]).toContain("keeps the file as it is");
    page.unmount();
  });

  it("leaves other failures to the log", async () => {
    fake.fail("list_projects", "Failed to open database: unable to open database file");
    const page = renderHook(() => useStartup(null, () => undefined));
    await settle();
    expect(alerts).toEqual([]);
    expect(console.error).toHaveBeenCalledWith("[projects] initial load failed", "Failed to open database: unable to open database file");
    page.unmount();
  });
});
