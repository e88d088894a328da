import { beforeAll, describe, expect, it } from "vitest";
import type { FileNode, Relationship } from "@contract";
import {
  buildProjectReportPdf, newReportDocument, relationshipText, writeProjectReport, type ProjectReportInput,
} from "./projectReport";
import type { ReportFontData } from "./reportFonts";
import { ONE_PIXEL_PNG, pdfMediaBoxes, testReportFonts } from "./testPdf";

let fonts: ReportFontData;
beforeAll(async () => {
  fonts = await testReportFonts();
});

const W = 595.28;
const H = 841.89;

function node(id: number, name: string, more: Partial<FileNode> = {}): FileNode {
  return {
    id, projectId: 1, displayName: null, fileName: name, filePath: `/case/${name}`, fileType: "txt",
    fileSize: 1, modifiedAt: null, parentFolder: null, bookmark: null, notes: null, tags: null,
    generatedTag: null, posX: 0, posY: 0, rotation: 0, createdAt: 0, updatedAt: 0, missing: false, ...more,
  };
}

function link(id: number, sourceId: number, targetId: number, type: string, bidirectional = false): Relationship {
  return {
    id, projectId: 1, sourceId, targetId, type, bidirectional, controlX: 0, controlY: 0, startDx: 0, startDy: 0,
    endDx: 0, endDy: 0, generatedTag: null, createdAt: 0, updatedAt: 0,
  };
}

function input(more: Partial<ProjectReportInput> = {}): ProjectReportInput {
  return {
    projectName: "Case 12", projectDescription: "", canvasImage: ONE_PIXEL_PNG, canvasWidth: 200, canvasHeight: 100,
    nodes: [], relationships: [], includeNotes: false, includeTags: false, ...more,
  };
}

interface Write { page: number; text: string | string[]; x: number; y: number; bold: boolean; size: number }

/** Writes the report into a real document and notes every text, image and page it adds. */
function record(report: ProjectReportInput) {
  const { doc, pen } = newReportDocument(fonts);
  const writes: Write[] = [];
  const images: { page: number; x: number; y: number; w: number; h: number }[] = [];
  let page = 1;
  let bold = false;
  let size = 0;
  const addPage = doc.addPage.bind(doc);
  const addImage = doc.addImage.bind(doc) as (...args: unknown[]) => typeof doc;
  const { font, text, lines } = pen;
  Object.assign(doc, {
    addPage: () => ((page += 1), addPage()),
    addImage: (...args: unknown[]) => {
      const [, , x, y, w, h] = args as number[];
      images.push({ page, x, y, w, h });
      return addImage(...args);
    },
  });
  Object.assign(pen, {
    font: (style: "normal" | "bold", next: number) => ((bold = style === "bold"), (size = next), font(style, next)),
    text: (value: string, x: number, y: number) => (writes.push({ page, text: value, x, y, bold, size }), text(value, x, y)),
    lines: (value: string[], x: number, y: number) => (writes.push({ page, text: value, x, y, bold, size }), lines(value, x, y)),
  });
  writeProjectReport(doc, pen, report);
  const on = (p: number) => writes.filter((write) => write.page === p);
  const find = (value: string) => writes.find((write) => write.text === value);
  /** A node block's fields as label → value lines, read from its labels and values. */
  const fields = (name: string) => {
    let start = writes.findIndex((write) => write.text === name && write.size === 12);
    // A long name goes on in further title lines.
    while (writes[start + 1]?.size === 12) start++;
    const out: Record<string, string[]> = {};
    for (let i = start + 1; i + 1 < writes.length && writes[i].bold && writes[i].size === 10; i += 2) {
      out[String(writes[i].text).replace(/:$/, "")] = writes[i + 1].text as string[];
    }
    return out;
  };
  return { doc, pen, writes, images, on, find, fields, pages: doc.getNumberOfPages() };
}

const footerAt = (page: number) => ({ page, text: `Page ${page}`, x: W - 80, y: H - 30, bold: false, size: 10 });

describe("the project report", () => {
  it("has three pages for a project without nodes; the third holds only its heading and footer", () => {
    const report = record(input({ projectName: "", projectDescription: "" }));
    expect(report.pages).toBe(3);
    expect(report.on(1)).toEqual([
      { page: 1, text: "Project Summary", x: 40, y: 40, bold: true, size: 16 },
      { page: 1, text: "Untitled Project", x: 40, y: 70, bold: true, size: 14 },
      { page: 1, text: "Description:", x: 40, y: 100, bold: false, size: 12 },
      { page: 1, text: "—", x: 40, y: 120, bold: false, size: 11 },
      footerAt(1),
    ]);
    expect(report.on(2)).toEqual([{ page: 2, text: "Canvas", x: 40, y: 40, bold: true, size: 16 }, footerAt(2)]);
    expect(report.on(3)).toEqual([{ page: 3, text: "Nodes", x: 40, y: 40, bold: true, size: 16 }, footerAt(3)]);
    expect(pdfMediaBoxes(buildProjectReportPdf(input(), fonts))).toHaveLength(3);
  });

  it("wraps a long description at the content width, 14 apart", () => {
    const report = record(input({ projectDescription: "word ".repeat(400) }));
    const lines = report.on(1).filter((write) => write.size === 11);
    expect(lines.length).toBeGreaterThan(10);
    expect(lines.map((line) => line.y)).toEqual(lines.map((_, i) => 120 + 14 * i));
    const widest = Math.max(...lines.map((line) => report.pen.width(String(line.text))));
    expect(widest).toBeLessThanOrEqual(W - 80);
    expect(report.pages).toBe(3);
  });

  it.each([
    { name: "a small picture at its own size, centred", size: [200, 100], drawn: [200, 100] },
    { name: "a wide picture scaled to the width", size: [2000, 1000], drawn: [W - 80, (W - 80) / 2] },
    { name: "a tall picture scaled to the height", size: [300, 3000], drawn: [(H - 160) / 10, H - 160] },
  ])("draws $name on page 2", ({ size, drawn }) => {
    const report = record(input({ canvasWidth: size[0], canvasHeight: size[1] }));
    expect(report.images).toHaveLength(1);
    const [image] = report.images;
    expect(image.page).toBe(2);
    expect(image.w).toBeCloseTo(drawn[0], 6);
    expect(image.h).toBeCloseTo(drawn[1], 6);
    expect(image.y).toBe(80);
    expect(image.x).toBeCloseTo(40 + (W - 80 - drawn[0]) / 2, 6);
  });

  it("shows a labelled relationship as outgoing in one block and incoming in the other, either way round", () => {
    for (const bidirectional of [false, true]) {
      const report = record(input({
        nodes: [node(1, "A"), node(2, "B")],
        relationships: [link(10, 1, 2, "Exhibit", bidirectional)],
      }));
      expect(report.fields("A").Relationships).toEqual(["Outgoing to B (Label: Exhibit)"]);
      expect(report.fields("B").Relationships).toEqual(["Incoming from A (Label: Exhibit)"]);
    }
  });

  it("lists incoming lines first, a self-relationship in both forms, an unknown end by its id", () => {
    const nodes = [node(1, "A", { displayName: "Alpha" }), node(2, "B")];
    const relationships = [link(10, 1, 2, ""), link(11, 1, 1, "Self"), link(12, 99, 1, "Ghost"), link(13, 2, 1, "Back")];
    expect(relationshipText(1, nodes, relationships).split("\n")).toEqual([
      "Incoming from Alpha (Label: Self)",
      "Incoming from Node 99 (Label: Ghost)",
      "Incoming from B (Label: Back)",
      "Outgoing to B (Label: none)",
      "Outgoing to Alpha (Label: Self)",
    ]);
    expect(relationshipText(2, [nodes[1]], [link(10, 1, 2, "X")])).toBe("Incoming from Node 1 (Label: X)");
    expect(relationshipText(3, nodes, relationships)).toBe("—");
    // In the block, each relationship is its own line.
    expect(record(input({ nodes, relationships })).fields("Alpha").Relationships).toHaveLength(5);
  });

  it.each([
    { notes: false, tags: false, labels: ["Name", "Type", "Path", "Relationships"] },
    { notes: true, tags: false, labels: ["Name", "Type", "Path", "Relationships", "Notes"] },
    { notes: true, tags: true, labels: ["Name", "Type", "Path", "Relationships", "Notes", "Tags"] },
  ])("writes the fields $labels", ({ notes, tags, labels }) => {
    const nodes = [
      node(1, "a.txt", { displayName: "Shown", fileType: null, notes: "", tags: " , ,," }),
      node(2, "b.txt", { notes: "Seen", tags: " x, ,y ,z" }),
    ];
    const report = record(input({ nodes, includeNotes: notes, includeTags: tags }));
    const empty = report.fields("Shown");
    expect(Object.keys(empty)).toEqual(labels);
    expect(empty.Name).toEqual(["Shown"]);
    expect(empty.Type).toEqual(["Unknown"]);
    expect(empty.Path).toEqual(["/case/a.txt"]);
    if (notes) expect(empty.Notes).toEqual(["—"]);
    if (tags) expect(empty.Tags).toEqual(["—"]);
    const full = report.fields("b.txt");
    if (notes) expect(full.Notes).toEqual(["Seen"]);
    if (tags) expect(full.Tags).toEqual(["x, y, z"]);
  });

  it("places a block's name, labels, values and rule lines by the block's height", () => {
    const report = record(input({ nodes: [node(1, "A"), node(2, "B")] }));
    const block = (name: string) => report.writes.slice(report.writes.findIndex((w) => w.text === name)).slice(0, 9);
    expect(block("A").map(({ text, x, y }) => [text, x, y])).toEqual([
      ["A", 40, 70],
      ["Name:", 40, 96], [["A"], 160, 96],
      ["Type:", 40, 116], [["txt"], 160, 116],
      ["Path:", 40, 136], [["/case/A"], 160, 136],
      ["Relationships:", 40, 156], [["—"], 160, 156],
    ]);
    expect(report.find("B")?.y).toBe(70 + 110);
  });

  it("continues under \"Nodes (cont.)\" when the next block would pass the page's end", () => {
    // Four one-line fields make blocks of 110: six fit from 70, the seventh starts a page.
    const nodes = Array.from({ length: 13 }, (_, i) => node(i + 1, `n${i + 1}`));
    const report = record(input({ nodes }));
    expect(report.pages).toBe(5);
    expect(report.find("n6")).toMatchObject({ page: 3, y: 620 });
    expect(report.find("n7")).toMatchObject({ page: 4, y: 70 });
    expect(report.find("n13")).toMatchObject({ page: 5, y: 70 });
    for (const page of [4, 5]) {
      expect(report.on(page)[0]).toEqual({ page, text: "Nodes (cont.)", x: 40, y: 40, bold: true, size: 16 });
    }
    for (const page of [1, 2, 3, 4, 5]) expect(report.on(page).filter((w) => w.text === `Page ${page}`)).toEqual([footerAt(page)]);
  });

  it("starts a block taller than a page on a new page, even one that holds no block yet, and lets it run past", () => {
    const notes = Array.from({ length: 80 }, (_, i) => `line ${i}`).join("\n");
    const report = record(input({ nodes: [node(1, "Long", { notes }), node(2, "Next")], includeNotes: true }));
    expect(report.on(3).map((write) => write.text)).toEqual(["Nodes", "Page 3"]);
    expect(report.find("Long")).toMatchObject({ page: 4, y: 70 });
    expect(report.fields("Long").Notes).toHaveLength(80);
    expect(report.find("Next")).toMatchObject({ page: 5, y: 70 });
  });

  it("breaks a name or path without spaces to fit the value column, and a title to fit the page", () => {
    const name = "N".repeat(80);
    const long = `/Users/me/${"VeryLongFolderNameWithoutAnySpaces".repeat(4)}/東京メモ東京メモ東京メモ東京メモ東京メモ東京メモ.pdf`;
    const report = record(input({ projectName: name, nodes: [node(1, "x", { displayName: name, filePath: long }), node(2, "after")] }));
    const firstTitle = report.writes.find((write) => write.page === 3 && write.size === 12);
    const fields = report.fields(String(firstTitle?.text));
    for (const value of [fields.Name, fields.Path]) {
      expect(value.length).toBeGreaterThan(1);
      for (const line of value) expect(report.pen.width(line)).toBeLessThanOrEqual(W - 80 - 140);
    }
    expect(fields.Path.join("")).toBe(long);
    expect(fields.Name.join("")).toBe(name);
    // The titles on page 1 and 3 break at the content width and push what follows down.
    const titles = report.writes.filter((write) => String(write.text).startsWith("NNN") && write.bold);
    const widths = titles.map((write) => ({ page: write.page, y: write.y, fits: report.pen.width(String(write.text)) <= W - 80 }));
    expect(widths).toEqual([
      { page: 1, y: 70, fits: true }, { page: 1, y: 86, fits: true },
      { page: 3, y: 70, fits: true }, { page: 3, y: 84, fits: true },
    ]);
    expect(titles.map((write) => write.text).slice(0, 2).join("")).toBe(name);
    expect(report.find("Description:")?.y).toBe(116);
    expect(report.find("Name:")?.y).toBe(70 + 12 + 14 + 14);
  });
});
