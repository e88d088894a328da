// The search with real keys and pointer: queries typed into the field dim the cards and arrows
// that do not match, the counter steps through the matches and centres each card, a file
// type left out in the filter menu dims that type, and Escape clears the field, the filters
// and the selection. What the map shows is read from its scene graph.
import { test } from "node:test";
import assert from "node:assert/strict";
import { utimesSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  cardLooks,
  mapView,
  ok,
  pointerAt,
  reloadMap,
  sleep,
  startOnMap,
  waitFor,
  windowPointOfMap,
} from "../support/app.js";
import {
  BY_SELECTOR,
  clickElement,
  clickMenuItem,
  waitForMenuClosed,
  openFilterMenu,
  openMenuEntries,
  searchShown,
  typeQuery,
} from "../support/topbar.js";

const DIM = 0.35;
const HIGHLIGHT = "#3b82f6";
const FOCUS_OUTLINE = "#8b5cf6";

// Six files in two rows, each with the notes, tags and modification time its queries need.
// The times sit at the edges of months, so that a month range shows whether it holds both
// of its bounds' whole months.
const FILES = [
  { name: "budget.txt", x: 0, y: 0, notes: "", tags: "", modified: "2024-03-31T12:00:00Z" },
  { name: "memo.pdf", x: 300, y: 0, notes: "x budget review", tags: "z", modified: "2024-02-01T00:30:00Z" },
  { name: "plan.pdf", x: 600, y: 0, notes: "x", tags: "y, budget", modified: "2024-01-31T23:30:00Z" },
  { name: "scan.xpdf", x: 0, y: 160, notes: "", tags: "", modified: "2024-04-01T00:10:00Z" },
  { name: "letter.txt", x: 300, y: 160, notes: "deposition", tags: "witness, 2024", modified: "2023-06-01T12:00:00Z" },
  { name: "affidavit.txt", x: 600, y: 160, notes: "deposition", tags: "witness", modified: "2025-06-01T12:00:00Z" },
];
const RELATIONSHIPS = [
  { from: "letter.txt", to: "budget.txt", label: "Reply sent" },
  { from: "memo.pdf", to: "plan.pdf", label: "Cites" },
];
const ALL = FILES.map((file) => file.name).sort();

/** Adds the fixture's files and relationships through commands and shows them. */
async function addFixture(app) {
  const nodes = FILES.map((file) => {
    const path = join(app.home, file.name);
    writeFileSync(path, "x");
    const time = new Date(file.modified);
    utimesSync(path, time, time);
    return { path, posX: file.x, posY: file.y, notes: file.notes, tags: file.tags };
  });
  const added = await ok(app.command("add_nodes", { payload: { projectId: app.projectId, nodes } }));
  const idOf = Object.fromEntries(added.map((node) => [node.fileName, node.id]));
  for (const { from, to, label } of RELATIONSHIPS) {
    await ok(
      app.command("create_relationship", {
        projectId: app.projectId, sourceId: idOf[from], targetId: idOf[to], type: label, bidirectional: false,
        controlX: 0, controlY: 0, startDx: 0, startDy: 0, endDx: 0, endDy: 0,
      }),
    );
  }
  await reloadMap(app);
  return added;
}

/** Each arrow's label with its opacity and colour. */
const arrowLooks = (app) =>
  app.script(`return Object.fromEntries(window.Konva.stages[0].find("Arrow").map((arrow) => {
      const label = arrow.getParent().findOne("Text");
      return [label ? label.text() : "", { opacity: arrow.getParent().opacity(), colour: arrow.stroke() }];
    }));`);

/** The names of the cards drawn at full strength; fails when a card is not drawn at all. */
async function undimmedCards(app) {
  const looks = await cardLooks(app);
  for (const [name, look] of Object.entries(looks)) {
    assert.ok(look, `${name} is not drawn`);
    assert.ok(look.opacity === 1 || look.opacity === DIM, `${name} has opacity ${look.opacity}`);
  }
  return Object.keys(looks).filter((name) => looks[name].opacity === 1).sort();
}

async function expectUndimmed(app, names, message) {
  const wanted = JSON.stringify([...names].sort());
  await waitFor(async () => JSON.stringify(await undimmedCards(app)) === wanted, message).catch(() => undefined);
  assert.deepEqual(await undimmedCards(app), [...names].sort(), message);
}

/** The card drawn with the focus outline, if any. */
async function focusedCard(app) {
  const looks = await cardLooks(app);
  const focused = Object.keys(looks).filter((name) => looks[name]?.outline === FOCUS_OUTLINE);
  assert.ok(focused.length <= 1, `more than one card has the focus outline: ${focused}`);
  return focused[0] ?? null;
}

/** Whether the card's middle lies at the middle of the map's view, to a pixel. */
async function isCentred(app, file) {
  const v = await mapView(app);
  const x = v.panX + (file.x + 100) * v.zoom;
  const y = v.panY + (file.y + 40) * v.zoom;
  return Math.abs(x - v.width / 2) <= 1 && Math.abs(y - v.height / 2) <= 1;
}

const fileNamed = (name) => FILES.find((file) => file.name === name);

test("typed queries dim what does not match, and the counter steps through the matches and centres each", async () => {
  const app = await startOnMap();
  try {
    await addFixture(app);
    await expectUndimmed(app, ALL, "with no search every card is at full strength");

    // query → the cards left undimmed and the counter; the order of the matches is by file name.
    const cases = [
      { query: "budget", cards: ["budget.txt", "memo.pdf", "plan.pdf"], counter: "1 of 3" },
      { query: "type:pdf", cards: ["memo.pdf", "plan.pdf"], counter: "1 of 2" },
      { query: "note:x -tag:y", cards: ["memo.pdf"], counter: "1 of 1" },
      { query: "note:deposition tag:witness tag:2024", cards: ["letter.txt"], counter: "1 of 1" },
      { query: "modified:2024-02..2024-03", cards: ["budget.txt", "memo.pdf"], counter: "1 of 2" },
    ];
    for (const { query, cards, counter } of cases) {
      await typeQuery(app, query);
      await expectUndimmed(app, cards, `after typing ${query}`);
      const shown = await searchShown(app);
      assert.equal(shown.counter, counter, `the counter after ${query}`);
      assert.equal(shown.status, counter, `only the counter stands beside the field after ${query}`);
      assert.equal(await focusedCard(app), [...cards].sort()[0], `the first match by name has the focus after ${query}`);
    }

    // A relationship term: the arrow is highlighted with both its cards, the rest is dimmed,
    // and as no card matched there is neither a counter nor a notice.
    await typeQuery(app, "label:reply");
    await expectUndimmed(app, ["budget.txt", "letter.txt"], "after typing label:reply");
    assert.deepEqual(await arrowLooks(app), {
      "Reply sent": { opacity: 1, colour: HIGHLIGHT },
      Cites: { opacity: DIM, colour: "#94a3b8" },
    });
    assert.equal((await searchShown(app)).status, null, "label:reply shows neither a counter nor a notice");
    assert.equal(await focusedCard(app), null);

    await typeQuery(app, "zzz");
    await expectUndimmed(app, [], "a query that matches nothing dims every card");
    assert.equal((await searchShown(app)).status, "No matches found");

    // Stepping: typing does not move the view; Enter and the chevrons move the focus and
    // centre the focused card, wrapping round at both ends.
    await typeQuery(app, "budget");
    await waitFor(async () => (await searchShown(app)).counter === "1 of 3", "no counter for budget");
    const before = await mapView(app);
    await sleep(500);
    assert.deepEqual(await mapView(app), before, "typing moved the view");
    const steps = [
      { press: "Return", counter: "2 of 3", card: "memo.pdf" },
      { press: "Return", counter: "3 of 3", card: "plan.pdf" },
      { press: "Return", counter: "1 of 3", card: "budget.txt" },
      { click: "Previous match", counter: "3 of 3", card: "plan.pdf" },
      { click: "Previous match", counter: "2 of 3", card: "memo.pdf" },
      { click: "Next match", counter: "3 of 3", card: "plan.pdf" },
      { click: "Next match", counter: "1 of 3", card: "budget.txt" },
    ];
    for (const step of steps) {
      const label = step.press ?? step.click;
      if (step.press) await app.pressKeys(step.press);
      else await clickElement(app, BY_SELECTOR, `[title="${step.click}"]`);
      await waitFor(async () => (await searchShown(app)).counter === step.counter, `${label} did not give ${step.counter}`);
      await waitFor(() => isCentred(app, fileNamed(step.card)), `${label} did not centre ${step.card}`, { tries: 60 });
      await waitFor(async () => (await focusedCard(app)) === step.card, `${step.card} lacks the focus outline`);
    }
    assert.equal((await searchShown(app)).value, "budget", "stepping changed the query");
  } finally {
    await app.close();
  }
});

test("a file type left out dims it with an empty field; Escape clears the field, the filters and the selection", async () => {
  const app = await startOnMap();
  try {
    await addFixture(app);

    await openFilterMenu(app);
    assert.deepEqual(
      (await openMenuEntries(app)).map(({ text, disabled, checked }) => [text, disabled, checked]),
      [
        ["All Files", true, "true"],
        ["PDF", false, "true"],
        ["TXT", false, "true"],
        ["XPDF", false, "true"],
        ["With Relationships", false, "true"],
        ["Orphaned Files", false, "true"],
        ["Clear Filters", false, null],
      ],
    );
    await clickMenuItem(app, "PDF");
    await waitForMenuClosed(app);
    await expectUndimmed(app, ["affidavit.txt", "budget.txt", "letter.txt", "scan.xpdf"], "PDF left out");
    let shown = await searchShown(app);
    assert.equal(shown.value, "", "the filter typed nothing into the field");
    assert.equal(shown.filterActive, true, "the funnel does not show an active filter");
    assert.equal(shown.status, null, "a filter alone shows neither a counter nor a notice");

    // A query within the filter and a selected card, then Escape in the field.
    await typeQuery(app, "budget");
    await expectUndimmed(app, ["budget.txt"], "budget with PDF left out");
    assert.equal((await searchShown(app)).counter, "1 of 1");
    await pointerAt(app, await windowPointOfMap(app, 50, 50), ["click", 1]);
    await waitFor(
      () => app.script("return window.__corvantaTest.useViewStore.getState().selectedNodeIds.size === 1"),
      "the click did not select the card",
    );
    assert.equal((await searchShown(app)).filterActive, true, "selecting a card ended the filter");

    await clickElement(app, BY_SELECTOR, "#search-input");
    await waitFor(async () => (await searchShown(app)).focused, "the field did not take the focus");
    await app.pressKeys("Escape");
    await waitFor(async () => (await searchShown(app)).value === "", "Escape did not empty the field");
    await expectUndimmed(app, ALL, "after Escape nothing is dimmed");
    shown = await searchShown(app);
    assert.deepEqual(
      { focused: shown.focused, status: shown.status, clearButton: shown.clearButton, filterActive: shown.filterActive },
      { focused: false, status: null, clearButton: false, filterActive: false },
    );
    assert.equal(await app.script("return window.__corvantaTest.useViewStore.getState().selectedNodeIds.size"), 0);
    await openFilterMenu(app);
    assert.ok(
      (await openMenuEntries(app)).every((entry) => entry.role !== "menuitemcheckbox" || entry.checked === "true"),
      "a filter stayed off after Escape",
    );
  } finally {
    await app.close();
  }
});
