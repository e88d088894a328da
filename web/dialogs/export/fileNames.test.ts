import { describe, expect, it } from "vitest";
import { exportFileName, replaceUnsafeNameCharacters, reportFileName } from "./fileNames";

describe("export file names", () => {
  it.each([
    { project: "Case 12", format: "png", picture: "Case 12.png", report: "Case 12-report.pdf" },
    { project: "Case 12", format: "svg", picture: "Case 12.svg", report: "Case 12-report.pdf" },
    { project: "Case 12", format: "pdf", picture: "Case 12.pdf", report: "Case 12-report.pdf" },
    { project: "", format: "png", picture: "canvas.png", report: "canvas-report.pdf" },
    { project: "Q1/Plan", format: "png", picture: "Q1_Plan.png", report: "Q1_Plan-report.pdf" },
    { project: "../../etc", format: "pdf", picture: ".._.._etc.pdf", report: ".._.._etc-report.pdf" },
  ] as const)("$project as $format: $picture", ({ project, format, picture, report }) => {
    expect(exportFileName(project, format)).toBe(picture);
    expect(reportFileName(project)).toBe(report);
  });

  it("replaces each of the nine unsafe characters and keeps every other one", () => {
    expect(replaceUnsafeNameCharacters('a\\b/c:d*e?f"g<h>i|j')).toBe("a_b_c_d_e_f_g_h_i_j");
    expect(replaceUnsafeNameCharacters("Ünïcode (2) – draft.v1 #3 & 'x'")).toBe("Ünïcode (2) – draft.v1 #3 & 'x'");
  });
});
