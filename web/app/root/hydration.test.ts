import { describe, expect, it } from "vitest";
import type { Project } from "../types";
import { hydrationStep } from "./hydration";

describe("hydration", () => {
  const project = (fields: Partial<Project> = {}): Project => ({
    id: 1,
    name: "P",
    description: null,
    notes: null,
    createdAt: 1,
    updatedAt: 1,
    zoom: 1.5,
    pan: { x: 10, y: 20 },
    gridVisible: false,
    ...fields,
  });

  it("opens a project when it becomes current, with its stored viewport", () => {
    expect(hydrationStep(undefined, project())).toEqual({
      kind: "open",
      projectId: 1,
      viewport: { zoom: 1.5, pan: { x: 10, y: 20 }, gridVisible: false },
    });
    expect(hydrationStep(1, project({ id: 2 }))).toMatchObject({ kind: "open", projectId: 2 });
  });

  it("does nothing when only the current project's record changed, as after a viewport save", () => {
    expect(hydrationStep(1, project({ zoom: 2, pan: { x: -5, y: 0 }, gridVisible: true }))).toEqual({ kind: "none" });
  });

  it("closes when no project is current, at first and after the last project went", () => {
    expect(hydrationStep(undefined, null)).toEqual({ kind: "close" });
    expect(hydrationStep(3, null)).toEqual({ kind: "close" });
    expect(hydrationStep(null, null)).toEqual({ kind: "none" });
  });

  it("fills what a record lacks with the defaults", () => {
    const partial = { ...project(), zoom: undefined, pan: undefined, gridVisible: undefined } as unknown as Project;
    expect(hydrationStep(undefined, partial)).toMatchObject({ viewport: { zoom: 0.7, pan: { x: 0, y: 0 }, gridVisible: true } });
  });
});
