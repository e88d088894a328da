import { describe, expect, it } from "vitest";
import { importFolderName, projectFileName, sanitizeProjectName, uniqueImportedName } from "./projectNames";

describe("project names", () => {
  it.each([
    ["Q1: Plan/Final", "Q1_ Plan_Final"],
    ['a\\b/c:d*e?f"g<h>i|j', "a_b_c_d_e_f_g_h_i_j"],
    ["   ", "Imported Project"],
    ["", "Imported Project"],
    ["  Plan  ", "Plan"],
    ["Ünïcode ✓", "Ünïcode ✓"],
  ])("sanitizeProjectName(%j) is %j", (name, cleaned) => {
    expect(sanitizeProjectName(name)).toBe(cleaned);
  });

  it.each([
    ["Q1/Plan", "Q1_Plan.corvanta"],
    ["  Plan  ", "Plan.corvanta"],
    ["  ", "project.corvanta"],
    ["a|b", "a_b.corvanta"],
  ])("the project file of %j is %j", (name, file) => {
    expect(projectFileName(name)).toBe(file);
  });

  it.each([
    ["Plan", [], "Plan"],
    ["Plan", ["Plan"], "Plan (Imported)"],
    ["Plan", ["Plan", "Plan (Imported)"], "Plan (Imported 2)"],
    ["Plan", ["Plan", "Plan (Imported)", "Plan (Imported 2)", "Plan (Imported 3)"], "Plan (Imported 4)"],
    ["Plan", ["plan", "PLAN"], "Plan"],
    ["Plan", ["Plan (Imported)"], "Plan"],
  ])("uniqueImportedName(%j) beside %j is %j", (name, existing, unique) => {
    expect(uniqueImportedName(name, existing)).toBe(unique);
  });

  it.each([
    ["..", "Imported Project"],
    [".", "Imported Project"],
    [" .. ", "Imported Project"],
    ["a\0b", "Imported Project"],
    ["../x", ".._x"],
    ["...", "..."],
    ["Plan (Imported)", "Plan (Imported)"],
  ])("the folder for a project named %j is %j", (name, folder) => {
    expect(importFolderName(name)).toBe(folder);
  });
});
