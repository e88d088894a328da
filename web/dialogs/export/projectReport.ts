// The A4 report of a project: a summary page, the map picture, then one block per node
// with its fields and relationships. It lays out and writes a document only; it never
// captures the map or touches a file.

import { jsPDF } from "jspdf";
import type { FileNode, Id, Relationship } from "@contract";
import { PICTURE_COMPRESSION } from "./canvasPdf";
import { createReportPen, type ReportPen } from "./reportPen";
import { registerReportFonts, type ReportFontData } from "./reportFonts";

export interface ProjectReportInput {
  projectName: string;
  projectDescription: string;
  canvasImage: string;
  canvasWidth: number;
  canvasHeight: number;
  nodes: readonly FileNode[];
  relationships: readonly Relationship[];
  includeNotes: boolean;
  includeTags: boolean;
}

const MARGIN = 40;
const STEP = 14;
const NAME_STEP = 16;
const VALUE_X = 160;
const EMPTY = "—";

type ReportNode = Pick<FileNode, "id" | "displayName" | "fileName">;

const nodeName = (node: ReportNode) => node.displayName || node.fileName;

/** Each relationship of the node as a line: those coming in first, then those going out. */
export function relationshipText(
  id: Id,
  nodes: readonly ReportNode[],
  relationships: readonly Relationship[],
): string {
  const names = new Map(nodes.map((node) => [node.id, nodeName(node)]));
  const nameOf = (end: Id) => names.get(end) ?? `Node ${end}`;
  const label = (relationship: Relationship) => ` (Label: ${relationship.type || "none"})`;
  const lines = [
    ...relationships
      .filter((relationship) => relationship.targetId === id)
      .map((relationship) => `Incoming from ${nameOf(relationship.sourceId)}${label(relationship)}`),
    ...relationships
      .filter((relationship) => relationship.sourceId === id)
      .map((relationship) => `Outgoing to ${nameOf(relationship.targetId)}${label(relationship)}`),
  ];
  return lines.length > 0 ? lines.join("\n") : EMPTY;
}

function tagsText(tags: string | null): string {
  const parts = (tags ?? "")
    .split(",")
    .map((part) => part.trim())
    .filter(Boolean);
  return parts.length > 0 ? parts.join(", ") : EMPTY;
}

function nodeFields(node: FileNode, input: ProjectReportInput): [string, string][] {
  const fields: [string, string][] = [
    ["Name", nodeName(node)],
    ["Type", node.fileType || "Unknown"],
    ["Path", node.filePath],
    ["Relationships", relationshipText(node.id, input.nodes, input.relationships)],
  ];
  if (input.includeNotes) fields.push(["Notes", node.notes || EMPTY]);
  if (input.includeTags) fields.push(["Tags", tagsText(node.tags)]);
  return fields;
}

function writeLines(pen: ReportPen, lines: readonly string[], x: number, y: number, step: number): void {
  for (const line of lines) {
    pen.text(line, x, y);
    y += step;
  }
}

function writeWrappedText(pen: ReportPen, text: string, x: number, y: number, width: number, step: number): void {
  writeLines(pen, pen.split(text, width), x, y, step);
}

/** Writes the whole report into a fresh A4 portrait document in points, its text through the pen. */
export function writeProjectReport(doc: jsPDF, pen: ReportPen, input: ProjectReportInput): void {
  const W = doc.internal.pageSize.getWidth();
  const H = doc.internal.pageSize.getHeight();
  const R = W - MARGIN;
  const C = R - MARGIN;
  let page = 1;

  const heading = (title: string) => {
    pen.font("bold", 16);
    pen.text(title, MARGIN, MARGIN);
  };
  const footer = () => {
    pen.font("normal", 10);
    pen.text(`Page ${page}`, R - MARGIN, H - 30);
  };
  const newPage = (title: string) => {
    doc.addPage();
    page += 1;
    heading(title);
  };

  heading("Project Summary");
  pen.font("bold", 14);
  // A name wider than the page takes more lines and moves what follows down by them.
  const nameLines = pen.split(input.projectName || "Untitled Project", C);
  writeLines(pen, nameLines, MARGIN, 70, NAME_STEP);
  const below = (nameLines.length - 1) * NAME_STEP;
  pen.font("normal", 12);
  pen.text("Description:", MARGIN, 100 + below);
  pen.font("normal", 11);
  // A description taller than the page runs off its bottom; it is never continued.
  writeWrappedText(pen, input.projectDescription || EMPTY, MARGIN, 120 + below, C, STEP);
  footer();

  newPage("Canvas");
  const boxWidth = W - 2 * MARGIN;
  const scale = Math.min(boxWidth / input.canvasWidth, (H - 160) / input.canvasHeight, 1);
  const imageWidth = input.canvasWidth * scale;
  const imageHeight = input.canvasHeight * scale;
  doc.addImage(
    input.canvasImage, "PNG", MARGIN + (boxWidth - imageWidth) / 2, 80, imageWidth, imageHeight,
    undefined, PICTURE_COMPRESSION,
  );
  footer();

  newPage("Nodes");
  let y = 70;
  for (const node of input.nodes) {
    pen.font("bold", 12);
    const titleLines = pen.split(nodeName(node), C);
    pen.font("normal", 10);
    const fields = nodeFields(node, input).map(([label, value]) => {
      const split = pen.split(value, C - 140);
      // An empty value still takes its line.
      const lines = split.length > 0 ? split : [""];
      return { label, lines, count: lines.length };
    });
    const needed = 20 + (titleLines.length - 1) * STEP + fields.reduce((sum, field) => sum + field.count * STEP + 6, 0) + 10;
    // Checked once per block, so a block taller than a page runs past that page's bottom.
    if (y + needed > H - 60) {
      footer();
      newPage("Nodes (cont.)");
      y = 70;
    }
    pen.font("bold", 12);
    // A name wider than the page goes on in further lines, one step each.
    writeLines(pen, titleLines, MARGIN, y, STEP);
    y += 12 + (titleLines.length - 1) * STEP;
    for (const field of fields) {
      pen.font("bold", 10);
      pen.text(`${field.label}:`, MARGIN, y + STEP);
      pen.font("normal", 10);
      pen.lines(field.lines, VALUE_X, y + STEP);
      y += field.count * STEP + 6;
    }
    doc.setDrawColor(200);
    doc.setLineWidth(0.5);
    doc.line(MARGIN, y + 4, R, y + 4);
    doc.line(MARGIN, y + 8, R, y + 8);
    y += 18;
  }
  footer();
}

/** A fresh report document, its fonts registered, for the writer and the tests. */
export function newReportDocument(fonts: ReportFontData): { doc: jsPDF; pen: ReportPen } {
  // Only the fonts the report draws with go into the file; streams are compressed.
  const doc = new jsPDF({ unit: "pt", format: "a4", orientation: "portrait", compress: true, putOnlyUsedFonts: true });
  return { doc, pen: createReportPen(doc, registerReportFonts(doc, fonts)) };
}

export function buildProjectReportPdf(input: ProjectReportInput, fonts: ReportFontData): Uint8Array {
  const { doc, pen } = newReportDocument(fonts);
  writeProjectReport(doc, pen, input);
  pen.finish();
  return new Uint8Array(doc.output("arraybuffer"));
}
