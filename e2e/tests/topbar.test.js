// The top bar with the real pointer: each menu item runs its action once and changes nothing
// else, Undo and Redo wait for a history, the theme switch shows and stores the theme, and
// the search help opens from the Help menu, its button and its key with all its rows.
import { test } from "node:test";
import assert from "node:assert/strict";
import { SETTLE_MS, dropNewFiles, ok, sleep, startOnMap, storedNodes, waitFor } from "../support/app.js";
import {
  BY_SELECTOR,
  clickElement,
  clickMenuItem,
  closeMenu,
  openMenu,
  openMenuEntries,
  waitForMenuClosed,
} from "../support/topbar.js";
import { cancelChooser } from "../support/file_chooser.js";

/** Everything a menu item may change, read from the page and the map. */
const snapshot = (app) =>
  app.script(`const t = window.__corvantaTest;
    const d = t.useDialogStore.getState(), v = t.useViewStore.getState(), h = t.useHistoryStore.getState();
    const project = t.useProjectStore.getState().currentProjectId;
    const map = document.querySelector("[data-testid=map-canvas]").dataset;
    return {
      dialogs: { createProject: d.createProjectOpen, shortcuts: d.shortcutsOpen, searchHelp: d.searchHelpOpen,
        removal: d.removalOpen, preferences: d.preferencesOpen },
      shownDialogs: document.querySelectorAll('[role=dialog], [role=alertdialog]').length,
      exportOptions: document.querySelector("[data-testid=export-options-dialog] h2")?.textContent ?? null,
      sidebarCollapsed: d.sidebarCollapsed, inspectorCollapsed: d.inspectorCollapsed,
      selected: v.selectedNodeIds.size,
      critical: v.criticalPathByProject.get(project) === true, shield: v.privilegeShieldByProject.get(project) === true,
      snap: v.snapToGrid, guides: v.alignmentGuides,
      zoom: Number(map.zoom), panX: Number(map.panX), panY: Number(map.panY),
      cards: t.useNodeStore.getState().nodes.length, canUndo: h.canUndo, canRedo: h.canRedo,
      searchFocused: document.activeElement === document.getElementById("search-input"),
    };`);

/** Whether every card lies wholly inside the map's view. */
const cardsInView = (app) =>
  app.script(`const map = document.querySelector("[data-testid=map-canvas]");
    const box = map.getBoundingClientRect(), zoom = Number(map.dataset.zoom);
    const panX = Number(map.dataset.panX), panY = Number(map.dataset.panY);
    return window.__corvantaTest.useNodeStore.getState().nodes.every((n) =>
      panX + n.posX * zoom >= 0 && panY + n.posY * zoom >= 0 &&
      panX + (n.posX + 200) * zoom <= box.width && panY + (n.posY + 80) * zoom <= box.height);`);

const closeDialog = async (app) => {
  await app.pressKeys("Escape");
  await waitFor(async () => (await snapshot(app)).shownDialogs === 0, "the dialog did not close");
};

/** The map export's options dialog open with its title. */
const exportOptions = (title) => ({ shownDialogs: 1, exportOptions: title });

// menu, item as shown (label and hint), what it changes from the state before, and how the
// row is tidied up. Rows run in this order on two dropped cards; each sees the last one's result.
const ROWS = [
  { menu: "Edit", item: "UndoCtrl+Z", change: (b) => ({ cards: b.cards - 1, canRedo: true }) },
  { menu: "Edit", item: "RedoCtrl+Shift+Z", change: (b) => ({ cards: b.cards + 1, canRedo: false }) },
  { menu: "File", item: "New ProjectCtrl+N", change: () => ({ dialogs: { createProject: true }, shownDialogs: 1 }), tidy: closeDialog },
  { menu: "File", item: "PDFCtrl+Shift+P", change: () => exportOptions("Export as PDF"), tidy: closeDialog },
  { menu: "File", item: "PDF ReportCtrl+Alt+P", change: () => exportOptions("Export PDF Report"), tidy: closeDialog },
  { menu: "File", item: "PNGCtrl+Shift+N", change: () => exportOptions("Export as PNG"), tidy: closeDialog },
  { menu: "File", item: "SVGCtrl+Shift+V", change: () => exportOptions("Export as SVG"), tidy: closeDialog },
  { menu: "File", item: "Export ProjectCtrl+Shift+E", change: () => ({ shownDialogs: 1 }), tidy: closeDialog },
  // The import opens the native file chooser, a window of its own: the page does not change.
  { menu: "File", item: "Import ProjectCtrl+Shift+I", change: () => ({}), tidy: () => cancelChooser("Open") },
  { menu: "File", item: "SearchCtrl+F", change: () => ({ searchFocused: true }) },
  { menu: "View", item: "Select AllCtrl+A", change: (b) => ({ selected: b.cards }) },
  { menu: "View", item: "Deselect AllEsc", change: () => ({ selected: 0 }) },
  { menu: "View", item: "Toggle Critical PathCtrl+Alt+C", change: (b) => ({ critical: !b.critical }) },
  { menu: "View", item: "Toggle Privilege ShieldCtrl+Alt+P", change: (b) => ({ shield: !b.shield }) },
  { menu: "View", item: "Snap to GridCtrl+Alt+G", change: (b) => ({ snap: !b.snap }) },
  { menu: "View", item: "Alignment GuidesCtrl+Shift+G", change: (b) => ({ guides: !b.guides }) },
  { menu: "View", item: "Zoom InCtrl++", change: (b) => ({ zoom: b.zoom * 1.1 }) },
  { menu: "View", item: "Zoom OutCtrl+-", change: (b) => ({ zoom: b.zoom / 1.1 }) },
  { menu: "View", item: "Zoom to FitCtrl+0", fits: true },
  { menu: "View", item: "Toggle SidebarCtrl+Shift+S", change: (b) => ({ sidebarCollapsed: !b.sidebarCollapsed }) },
  { menu: "View", item: "Toggle InspectorCtrl+I", change: (b) => ({ inspectorCollapsed: !b.inspectorCollapsed }) },
  { menu: "Help", item: "Keyboard Shortcuts?", change: () => ({ dialogs: { shortcuts: true }, shownDialogs: 1 }), tidy: closeDialog },
  { menu: "Help", item: "Search HelpCtrl+Shift+/", change: () => ({ dialogs: { searchHelp: true }, shownDialogs: 1 }), tidy: closeDialog },
];

/** The state before with the row's change laid over it; a menu item leaves the search field. */
function expected(before, change) {
  const next = { ...before, searchFocused: false, ...change };
  next.dialogs = { ...before.dialogs, ...(change.dialogs ?? {}) };
  return next;
}

const close = (a, b) => Math.abs(a - b) < 1e-9 * Math.max(1, Math.abs(b));
function sameState(actual, wanted) {
  return Object.keys(wanted).every((key) =>
    typeof wanted[key] === "number" ? close(actual[key], wanted[key]) : JSON.stringify(actual[key]) === JSON.stringify(wanted[key]),
  );
}

test("each top-bar menu item runs its action once; Undo and Redo are disabled on an empty history", async () => {
  const app = await startOnMap();
  try {
    await openMenu(app, "Edit");
    assert.deepEqual(
      (await openMenuEntries(app)).map(({ text, disabled }) => [text, disabled]),
      [["UndoCtrl+Z", true], ["RedoCtrl+Shift+Z", true]],
    );
    // A disabled item takes no pointer input: the click leaves the menu open and does nothing.
    const empty = await snapshot(app);
    await clickMenuItem(app, "UndoCtrl+Z");
    await sleep(500);
    assert.equal((await openMenuEntries(app)).length, 2, "clicking a disabled item closed the menu");
    assert.deepEqual(await snapshot(app), empty);
    await closeMenu(app);

    await dropNewFiles(app, ["a.txt"], 300, 300);
    await dropNewFiles(app, ["b.txt"], 700, 400);
    await app.pressKeys("Escape");
    await waitFor(async () => (await snapshot(app)).selected === 0, "Escape left a selection");

    for (const row of ROWS) {
      const before = await snapshot(app);
      await openMenu(app, row.menu);
      await clickMenuItem(app, row.item);
      await waitForMenuClosed(app);
      if (row.fits) {
        await waitFor(() => cardsInView(app), "Zoom to Fit left a card outside the view");
        await sleep(SETTLE_MS);
        const after = await snapshot(app);
        assert.ok(after.zoom !== before.zoom || after.panX !== before.panX, "Zoom to Fit did not move the view");
        assert.deepEqual(after, { ...expected(before, {}), zoom: after.zoom, panX: after.panX, panY: after.panY });
        continue;
      }
      const wanted = expected(before, row.change(before));
      await waitFor(async () => sameState(await snapshot(app), wanted), `${row.item} did not have its effect`).catch(
        () => undefined,
      );
      // Anything the action does late (a second run, a stray dialog) shows by now.
      await sleep(500);
      const after = await snapshot(app);
      assert.ok(sameState(after, wanted), `${row.item}: ${JSON.stringify(after)} is not ${JSON.stringify(wanted)}`);
      if (row.tidy) await row.tidy(app);
    }
    assert.equal((await storedNodes(app)).length, 2, "Undo then Redo did not leave both cards stored");

    // The two check items show their state.
    await openMenu(app, "View");
    const ticks = Object.fromEntries((await openMenuEntries(app)).map((entry) => [entry.text, entry.checked]));
    assert.equal(ticks["Snap to GridCtrl+Alt+G"], "true");
    assert.equal(ticks["Alignment GuidesCtrl+Shift+G"], "false");
  } finally {
    await app.close();
  }
});

const PREFIXES = [
  ["n:", "note:", "Search node notes"],
  ["t:", "tag:", "Search tags"],
  ["l:", "label:", "Search relationship label"],
  ["rel:", "relationship:", "Relationship label"],
  ["name:", "name:", "Filename or display name"],
  ["type:", "type:", "File type/extension (e.g., pdf, docx, folder, file)"],
  ["created:", "created:", "Created date (>, <, >=, <=, range .., or exact)"],
  ["modified:", "modified:", "Modified date (>, <, >=, <=, range .., or exact)"],
  ["project:", "project:", "Filter projects (sidebar only)"],
];
const EXAMPLES = [
  ["note:deposition", "Highlights nodes whose notes contain 'deposition'."],
  [
    "note:deposition tag:witness tag:2024",
    "Highlights nodes whose notes contain 'deposition' AND have tags containing 'witness' AND '2024'.",
  ],
  ["note:deposition OR note:testimony", "Highlights nodes whose notes contain either 'deposition' OR 'testimony'."],
  [
    "note:contract AND (tag:draft OR tag:review)",
    "Highlights nodes with 'contract' in notes AND tags containing 'draft' OR 'review'.",
  ],
  ["note:contract AND NOT tag:archived", "Highlights nodes with 'contract' in notes but without tags containing 'archived'."],
  ["note:contract -tag:archived", "Same as above using '-' negation shorthand."],
  ["tag:urgent OR tag:priority", "Highlights nodes with tags containing 'urgent' OR 'priority'."],
  ["label:reply", "Highlights relationships (and their nodes) whose label contains 'reply'."],
  ["n:email OR n:call AND t:client", "Highlights nodes with 'email' in notes OR ('call' in notes AND 'client' in tags)."],
  ["type:pdf", "Highlights nodes whose file type/extension is pdf. Use type:folder or type:file as well."],
  ["created:2024-01..2024-03", "Highlights nodes created between 2024-01 and 2024-03 (inclusive)."],
  ["modified:>2024-01-01 AND tag:active", "Highlights nodes modified after 2024-01-01 AND tagged with 'active'."],
  ["project:alpha", "Filters the project sidebar to projects whose name/description/notes contain 'alpha'."],
];

/** The open search help: its title and the rows of its prefix and example sections. */
const helpShown = (app) =>
  app.script(`const dialog = document.querySelector("[role=dialog]");
    if (!dialog) return null;
    const rows = (section) => [...dialog.querySelectorAll('section[aria-label="' + section + '"] li')]
      .map((li) => [...li.querySelectorAll("code, span")].map((part) => part.textContent));
    return { title: dialog.querySelector("h2")?.textContent ?? null,
      prefixes: rows("Shortforms"), examples: rows("Examples"),
      precedence: [...dialog.querySelectorAll('section[aria-label="Precedence"] li')].map((li) => li.textContent) };`);

const theme = (app) =>
  app.script(`return { dark: document.documentElement.classList.contains("dark"),
    pressed: [...document.querySelectorAll("[data-testid=theme-toggle] button")]
      .filter((b) => b.getAttribute("aria-pressed") === "true").map((b) => b.title) };`);
const storedTheme = async (app) => ok(app.command("get_app_preference", { key: "theme" }));

test("the theme switch shows and stores the theme; the search help opens three ways with all its rows", async () => {
  const app = await startOnMap();
  try {
    await waitFor(
      () => app.script("return window.__corvantaTest.usePreferencesStore.getState().isLoading === false"),
      "the preferences did not load",
    );
    const systemDark = await app.script("return matchMedia('(prefers-color-scheme: dark)').matches");
    for (const [title, value, dark] of [
      ["Dark Mode", "dark", true],
      ["Light Mode", "light", false],
      ["System Theme", "system", systemDark],
      ["Dark Mode", "dark", true],
    ]) {
      await clickElement(app, BY_SELECTOR, `[data-testid=theme-toggle] [title="${title}"]`);
      await waitFor(async () => (await storedTheme(app)) === value, `${title} did not store ${value}`);
      assert.deepEqual(await theme(app), { dark, pressed: [title] }, `after ${title}`);
    }

    const opens = [
      ["the Help menu", async () => {
        await openMenu(app, "Help");
        await clickMenuItem(app, "Search HelpCtrl+Shift+/");
      }],
      ["its button", () => clickElement(app, BY_SELECTOR, '[aria-label="Search help"]')],
      ["Ctrl+Shift+/", () => app.pressKeys("ctrl+shift+slash")],
    ];
    for (const [how, open] of opens) {
      await open();
      const shown = await waitFor(() => helpShown(app), `${how} did not open the search help`);
      assert.deepEqual(
        shown,
        {
          title: "Search Help",
          prefixes: PREFIXES,
          precedence: ["Parentheses ()", "NOT / -", "AND", "OR"],
          examples: EXAMPLES,
        },
        `the search help opened from ${how}`,
      );
      await app.pressKeys("Escape");
      await waitFor(async () => (await helpShown(app)) === null, `the search help opened from ${how} did not close`);
    }
  } finally {
    await app.close();
  }
});
