import { afterEach, describe, expect, it, vi } from "vitest";
import type { Project } from "@contract";
import type { SaveBundlePorts } from "./ports";
import { saveProjectBundle } from "./saveProjectBundle";
import { defaultBundleOptions } from "./bundleOptions";

afterEach(() => vi.restoreAllMocks());

const KEPT = { kept: "3f0c", size: 70_016_369 };

function fakePorts(more: Partial<SaveBundlePorts> & { project?: Project | null } = {}) {
  const log: unknown[][] = [];
  const ports: SaveBundlePorts = {
    currentProject: () => (more.project === undefined ? ({ id: 7, name: "  Q1/Plan  " } as Project) : more.project),
    keepProjectBundle: async (args) => (log.push(["keep", args]), KEPT),
    downloadDir: async () => "/home/me/Downloads",
    join: async (...parts) => parts.join("/"),
    saveDialog: async (options) => (log.push(["save", options]), "/home/me/out.corvanta"),
    writeKeptBundle: async (path, bundle) => log.push(["write", path, bundle]),
    releaseKeptBundle: async (bundle) => log.push(["release", bundle]),
    setProcessing: (flag) => log.push(["processing", flag]),
    closeDialog: () => log.push(["close"]),
    nextFrame: async () => void log.push(["frame"]),
    alert: (text) => log.push(["alert", text]),
    ...more,
  };
  return { ports, log };
}

describe("saving the project file", () => {
  it("has the bundle kept, suggests the cleaned name in Downloads and has the kept bundle written there", async () => {
    const { ports, log } = fakePorts();
    await saveProjectBundle(ports, { includeLabels: false, includeTags: true, includeNotes: false });
    expect(log).toEqual([
      ["processing", true],
      ["close"],
      ["frame"],
      ["keep", { projectId: 7, includeLabels: false, includeTags: true, includeNotes: false }],
      ["save", { defaultPath: "/home/me/Downloads/Q1_Plan.corvanta", filters: [{ name: "Corvanta Project", extensions: ["corvanta"] }] }],
      ["write", "/home/me/out.corvanta", KEPT],
      ["processing", false],
    ]);
  });

  it("suggests the bare name when there is no Downloads folder", async () => {
    const { ports, log } = fakePorts({ downloadDir: async () => "", project: { id: 1, name: " " } as Project });
    await saveProjectBundle(ports, defaultBundleOptions);
    expect(log.find(([what]) => what === "save")![1]).toMatchObject({ defaultPath: "project.corvanta" });
  });

  it("writes nothing, shows nothing and lets the kept bundle go when the save dialog is cancelled", async () => {
    const { ports, log } = fakePorts({ saveDialog: async () => null });
    await saveProjectBundle(ports, defaultBundleOptions);
    expect(log.filter(([what]) => what === "write" || what === "alert")).toEqual([]);
    expect(log.slice(-2)).toEqual([["release", KEPT], ["processing", false]]);
  });

  it("keeps the dialog open and asks for nothing without a current project", async () => {
    const { ports, log } = fakePorts({ project: null });
    await saveProjectBundle(ports, defaultBundleOptions);
    expect(log).toEqual([["alert", "No project selected."]]);
  });

  // The write takes the kept bundle whether it succeeds or not; before it, a failure lets it go.
  it.each([
    ["the bundle command", { keepProjectBundle: async () => Promise.reject("Project not found") }, []],
    ["the Downloads folder", { downloadDir: async () => Promise.reject("no folder") }, [["release", KEPT]]],
    ["the write", { writeKeptBundle: async () => Promise.reject("Failed to write /home/me/out.corvanta: No space left") }, []],
  ])("reports a failure of %s once and clears processing", async (_, failing, released) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { ports, log } = fakePorts(failing);
    await saveProjectBundle(ports, defaultBundleOptions);
    expect(log.filter(([what]) => what === "alert")).toEqual([["alert", "Export project failed. Please try again."]]);
    expect(log.filter(([what]) => what === "release")).toEqual(released);
    expect(log[log.length - 1]).toEqual(["processing", false]);
    expect(error).toHaveBeenCalledWith("[export-project] failed", expect.anything());
  });
});
