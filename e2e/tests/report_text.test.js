// The PDF exports read back with poppler and qpdf: the report's text in every script the map
// shows (pdftotext), drawn in embedded font subsets (pdffonts), with a character no font has
// drawn as a visible mark; the pictures stored deflated at their pixel size (pdfimages,
// qpdf); and the sizes the files keep. Everything goes through the real dialogs and keys.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { ok, reloadMap, startOnMap, waitFor } from "../support/app.js";
import { answerSave } from "../support/file_chooser.js";
import { clickOn, recordAlerts } from "../support/page_input.js";
import { decodePng } from "../support/png.js";
import { clickMenuItem, openMenu, waitForMenuClosed } from "../support/topbar.js";

const run = promisify(execFile);

const ITEMS = { pdf: "PDFCtrl+Shift+P", report: "PDF ReportCtrl+Alt+P", png: "PNGCtrl+Shift+N" };
const PROJECT = "Müller v. Tanaka – 東京 2024";
const DESCRIPTION = "Ελληνικά: δίκη · Кириллица: дело → 東京メモ";
// Twelve cards: file names, shown names, notes and tags in Latin, Greek, Cyrillic, CJK and arrows.
const CARDS = [
  { file: "Tōkyō.txt" },
  { file: "arrow.txt", shown: "→" },
  { file: "greek.txt", shown: "Ελληνική απόφαση", notes: "Σημειώσεις για την υπόθεση", tags: "δίκη, απόφαση" },
  { file: "Кириллица.pdf", notes: "Заметки по делу", tags: "дело,  улика" },
  { file: "東京メモ.txt", notes: "会議の記録", tags: "東京, メモ" },
  { file: "unknown.txt", shown: "Gothic \u{10348} letter" },
  ...Array.from({ length: 6 }, (_, i) => ({ file: `exhibit-${i + 1}.txt` })),
];

const busy = (app) => app.script("return !!document.querySelector('[data-testid=busy-overlay]')");

async function exportThrough(app, kind) {
  await openMenu(app, "File");
  await clickMenuItem(app, ITEMS[kind]);
  await waitForMenuClosed(app);
  await waitFor(() => app.script("return !!document.querySelector('[data-testid=export-options-dialog]')"), "no options dialog");
  await clickOn(app, "[data-testid=export-options-dialog] button", { text: "Export" });
  await answerSave();
  await waitFor(async () => !(await busy(app)), "the export did not finish", { tries: 300 });
}

const tool = async (name, ...args) => (await run(name, args, { maxBuffer: 64 << 20 })).stdout;

/** pdfimages -list as records. */
async function images(file) {
  const lines = (await tool("pdfimages", "-list", file)).trim().split("\n").slice(2);
  return lines.map((line) => {
    const [page, num, type, width, height, color, comp, bpc, enc] = line.trim().split(/\s+/);
    return { page: Number(page), type, width: Number(width), height: Number(height), color, enc, ratio: line.match(/(\d+)%/)[1] };
  });
}

/** pdffonts' table as records, cut at the columns its header's dashes mark. */
async function pdfFonts(file) {
  const [, dashes, ...rows] = (await tool("pdffonts", file)).trimEnd().split("\n");
  const columns = [...dashes.matchAll(/-+/g)].map((match) => [match.index, match.index + match[0].length]);
  const keys = ["name", "type", "encoding", "emb", "sub", "uni"];
  return rows.map((row) => Object.fromEntries(keys.map((key, i) => [key, row.slice(columns[i][0], columns[i][1]).trim()])));
}

/** The filter of every image stream, as qpdf rewrites the checked file with its streams kept as stored. */
async function imageFilters(file) {
  await tool("qpdf", "--check", file);
  const qdf = join(tmpdir(), `qdf-${process.pid}.pdf`);
  await tool("qpdf", "--qdf", "--object-streams=disable", "--stream-data=preserve", file, qdf);
  const text = readFileSync(qdf, "latin1");
  rmSync(qdf);
  const dictionaries = text.split(/\nendobj/).filter((object) => /\/Subtype \/Image/.test(object));
  return dictionaries.map((object) => (object.match(/\/Filter (\/\w+)/) ?? [null, "none"])[1]);
}

test("the report keeps every script's letters in embedded subsets; PDF pictures are deflated at their pixel size", async () => {
  const app = await startOnMap();
  try {
    await ok(app.command("rename_project", { id: app.projectId, name: PROJECT, description: DESCRIPTION }));
    for (const card of CARDS) writeFileSync(join(app.home, card.file), "x");
    const nodes = await ok(
      app.command("add_nodes", {
        payload: {
          projectId: app.projectId,
          nodes: CARDS.map((card, i) => ({ path: join(app.home, card.file), posX: 300 * (i % 4), posY: 160 * Math.floor(i / 4) })),
        },
      }),
    );
    for (const [i, card] of CARDS.entries()) {
      if (card.shown) await ok(app.command("rename_node", { id: nodes[i].id, displayName: card.shown }));
      if (card.notes || card.tags) {
        await ok(app.command("update_node_notes_tags", { id: nodes[i].id, notes: card.notes ?? null, tags: card.tags ?? null }));
      }
    }
    await ok(
      app.command("create_relationship", {
        projectId: app.projectId, sourceId: nodes[0].id, targetId: nodes[4].id, type: "summarised in 東京メモ", bidirectional: false,
        controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0,
      }),
    );
    await reloadMap(app);
    const alerts = await recordAlerts(app);
    const downloads = join(app.home, "Downloads");

    await exportThrough(app, "png");
    const pngFile = join(downloads, `${PROJECT}.png`);
    const png = decodePng(readFileSync(pngFile));
    await exportThrough(app, "pdf");
    const pdfFile = join(downloads, `${PROJECT}.pdf`);
    await exportThrough(app, "report");
    const reportFile = join(downloads, `${PROJECT}-report.pdf`);

    const [pngSize, pdfSize, reportSize] = [pngFile, pdfFile, reportFile].map((file) => statSync(file).size);
    console.log(`[sizes] png ${pngSize} pdf ${pdfSize} report ${reportSize}`);

    // The text, exactly, in every script; the character no font has is the mark, not a letter.
    const text = (await tool("pdftotext", "-raw", reportFile, "-")).split("\n").map((line) => line.trim());
    const wanted = [
      PROJECT, DESCRIPTION, "Tōkyō.txt", "→", "Ελληνική απόφαση", "Σημειώσεις για την υπόθεση", "δίκη, απόφαση",
      "Кириллица.pdf", "Заметки по делу", "дело, улика", "東京メモ.txt", "会議の記録", "東京, メモ",
      join(app.home, "東京メモ.txt"), join(app.home, "Кириллица.pdf"),
      "Outgoing to 東京メモ.txt (Label: summarised in 東京メモ)", "Incoming from Tōkyō.txt (Label: summarised in 東京メモ)",
      "Gothic □ letter",
    ];
    for (const line of wanted) assert.ok(text.some((got) => got === line || got.endsWith(` ${line}`)), `${line} not in ${JSON.stringify(text)}`);
    assert.ok(!text.join("\n").includes("\u{10348}"));

    // Every font is embedded as a subset with a map back to Unicode.
    const fonts = await pdfFonts(reportFile);
    assert.deepEqual(fonts.map((font) => font.name.replace(/^[A-Z]{6}\+/, "")).sort(), ["DroidSansFallback", "LiberationSans", "LiberationSans-Bold"]);
    for (const font of fonts) {
      assert.match(font.name, /^[A-Z]{6}\+/, `${font.name} is not named as a subset`);
      assert.deepEqual(font, { name: font.name, type: "CID TrueType", encoding: "Identity-H", emb: "yes", sub: "yes", uni: "yes" });
    }

    // Both PDFs hold the picture deflated, at the capture's pixel size.
    for (const file of [pdfFile, reportFile]) {
      const listed = await images(file);
      const pictures = listed.filter((image) => image.type === "image");
      assert.equal(pictures.length, 1, JSON.stringify(listed));
      assert.deepEqual([pictures[0].width, pictures[0].height], [png.width, png.height]);
      assert.ok(Number(pictures[0].ratio) < 25, `${file}: ratio ${pictures[0].ratio}%`);
      const filters = await imageFilters(file);
      assert.ok(filters.length >= 1);
      for (const filter of filters) assert.equal(filter, "/FlateDecode");
    }
    assert.ok(pdfSize <= 1.2 * pngSize, `the PDF is ${pdfSize} bytes for a PNG of ${pngSize}`);
    assert.ok(reportSize < 1_000_000 + pngSize, `the report is ${reportSize} bytes for a PNG of ${pngSize}`);
    assert.deepEqual(await alerts(), []);
  } finally {
    await app.close();
  }
});
