import { afterEach, describe, expect, it, vi } from "vitest";
import type { Project, ProjectBundle } from "@contract";
import type { SaveBundlePorts } from "./ports";
import { saveProjectBundle } from "./saveProjectBundle";
import { defaultBundleOptions } from "./bundleOptions";

afterEach(() => vi.restoreAllMocks());

const BUNDLE = {
  version: 1,
  exportedAt: 1700000000000,
  project: { name: "Plan", description: null, notes: "Ünïcode \"quoted\" \\ tab\t", zoom: 0.1 + 0.2, pan: { x: -0, y: 1e21 }, gridVisible: true, createdAt: 1, updatedAt: 2 },
  nodes: [],
  relationships: [],
  files: [{ nodeId: 1, path: "/a", fileName: "a", isDir: false, size: 1, modifiedAt: null, contentBase64: "YQ==", missing: false }],
} as unknown as ProjectBundle;

function fakePorts(more: Partial<SaveBundlePorts> & { project?: Project | null } = {}) {
  const log: unknown[][] = [];
  const ports: SaveBundlePorts = {
    currentProject: () => (more.project === undefined ? ({ id: 7, name: "  Q1/Plan  " } as Project) : more.project),
    exportProjectBundle: async (args) => (log.push(["export", args]), BUNDLE),
    downloadDir: async () => "/home/me/Downloads",
    join: async (...parts) => parts.join("/"),
    saveDialog: async (options) => (log.push(["save", options]), "/home/me/out.corvanta"),
    writeTextFile: async (path, texts) => log.push(["write", path, [...texts].join("")]),
    setProcessing: (flag) => log.push(["processing", flag]),
    closeDialog: () => log.push(["close"]),
    nextFrame: async () => void log.push(["frame"]),
    alert: (text) => log.push(["alert", text]),
    ...more,
  };
  return { ports, log };
}

describe("saving the project file", () => {
  it("asks for the bundle, suggests the cleaned name in Downloads and writes two-space JSON", async () => {
    const { ports, log } = fakePorts();
    await saveProjectBundle(ports, { includeLabels: false, includeTags: true, includeNotes: false });
    const text = JSON.stringify(BUNDLE, null, 2);
    expect(log).toEqual([
      ["processing", true],
      ["close"],
      ["frame"],
      ["export", { projectId: 7, includeLabels: false, includeTags: true, includeNotes: false }],
      ["save", { defaultPath: "/home/me/Downloads/Q1_Plan.corvanta", filters: [{ name: "Corvanta Project", extensions: ["corvanta"] }] }],
      ["write", "/home/me/out.corvanta", text],
      ["processing", false],
    ]);
    const written = log[5][2] as string;
    expect(written.endsWith("}")).toBe(true);
    expect(written).toContain('\n  "project": {\n    "name": "Plan",');
    expect(written).toContain("Ünïcode \\\"quoted\\\" \\\\ tab\\t");
    expect(JSON.parse(written)).toEqual(JSON.parse(JSON.stringify(BUNDLE)));
    expect(Object.keys(JSON.parse(written))).toEqual(["version", "exportedAt", "project", "nodes", "relationships", "files"]);
  });

  it("suggests the bare name when there is no Downloads folder", async () => {
    const { ports, log } = fakePorts({ downloadDir: async () => "", project: { id: 1, name: " " } as Project });
    await saveProjectBundle(ports, defaultBundleOptions);
    expect(log.find(([what]) => what === "save")![1]).toMatchObject({ defaultPath: "project.corvanta" });
  });

  it("writes nothing and shows nothing when the save dialog is cancelled", async () => {
    const { ports, log } = fakePorts({ saveDialog: async () => null });
    await saveProjectBundle(ports, defaultBundleOptions);
    expect(log.filter(([what]) => what === "write" || what === "alert")).toEqual([]);
    expect(log[log.length - 1]).toEqual(["processing", false]);
  });

  it("keeps the dialog open and asks for nothing without a current project", async () => {
    const { ports, log } = fakePorts({ project: null });
    await saveProjectBundle(ports, defaultBundleOptions);
    expect(log).toEqual([["alert", "No project selected."]]);
  });

  it.each([
    ["the bundle command", { exportProjectBundle: async () => Promise.reject("Project not found") }],
    ["the Downloads folder", { downloadDir: async () => Promise.reject("no folder") }],
    ["the write", { writeTextFile: async () => Promise.reject("Failed to write /home/me/out.corvanta: No space left") }],
  ])("reports a failure of %s once and clears processing", async (_, failing) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { ports, log } = fakePorts(failing);
    await saveProjectBundle(ports, defaultBundleOptions);
    expect(log.filter(([what]) => what === "alert")).toEqual([["alert", "Export project failed. Please try again."]]);
    expect(log[log.length - 1]).toEqual(["processing", false]);
    expect(error).toHaveBeenCalledWith("[export-project] failed", expect.anything());
  });
});
