// What a user reads and reaches on the page, with the real pointer and keys in one session: a
// project's menu opens at its button from the first open on, hyphenated file names are found
// by the search, a file the window may not open is refused in plain words, the folded
// panels' expand buttons stand out in both themes, and at the window's minimum size every
// panel scrolls to its last row.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  MENU_BAR,
  SETTLE_MS,
  cardLooks,
  dropPaths,
  ok,
  pointerAt,
  reloadMap,
  shootWindow,
  sleep,
  startOnMap,
  storedNodes,
  waitFor,
  xdotool,
} from "../support/app.js";
import { cardPoint, clickOn, pointOf, recordAlerts } from "../support/page_input.js";
import { searchShown, typeQuery } from "../support/topbar.js";

const DIM = 0.35;
const FOCUS_OUTLINE = "#8b5cf6";

/** The page box of the first element the selector finds, or null. */
const boxOf = (app, selector) =>
  app.script(
    `const e = document.querySelector(arguments[0]);
     if (!e) return null;
     const r = e.getBoundingClientRect();
     return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };`,
    selector,
  );

// ----- the project menu -----

/** From now on notes, frame by frame, every place the menu panel is drawn at while it is in view. */
const watchMenuPlaces = (app) =>
  app.script(`window.__menuPlaces = [];
    const look = () => {
      const menu = document.querySelector("[role=menu]");
      if (menu) {
        const r = menu.getBoundingClientRect();
        const place = [Math.round(r.left), Math.round(r.top)];
        const last = window.__menuPlaces[window.__menuPlaces.length - 1];
        const inView = r.width > 0 && r.bottom > 0 && r.right > 0;
        if (inView && (!last || last[0] !== place[0] || last[1] !== place[1])) window.__menuPlaces.push(place);
      }
      if (!window.__menuWatchEnded) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);`);

async function openProjectMenuAndRead(app) {
  await app.script("window.__menuPlaces = []");
  const control = await pointOf(app, "[aria-label='Project actions']");
  await pointerAt(app, control, ["click", 1]);
  await waitFor(() => app.script("return !!document.querySelector('[role=menu]')"), "the project menu did not open");
  await sleep(1500);
  const places = await app.script("return window.__menuPlaces");
  await xdotool("key", "Escape");
  await waitFor(() => app.script("return !document.querySelector('[role=menu]')"), "the project menu did not close");
  return { control: { x: control.x, y: control.y - MENU_BAR }, places };
}

// ----- the map's cards -----

async function searchResult(app) {
  const looks = await cardLooks(app);
  const names = Object.keys(looks).sort();
  return {
    ...(await searchShown(app)),
    undimmed: names.filter((name) => looks[name]?.opacity === 1),
    focusedCards: names.filter((name) => looks[name]?.outline === FOCUS_OUTLINE),
  };
}

// ----- colours -----

function luminance(pixel) {
  const [r, g, b] = pixel.slice(0, 3).map((value) => {
    const c = value / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

const contrast = (a, b) => {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
};

/**
 * The contrast of an expand button's icon against what lies behind it, from the window's
 * pixels: the icon's strongest pixel against the button's face beside the icon on all four
 * sides (the face is translucent, so the map shows through it), the weakest of the four.
 */
async function expandIconContrast(app, testId) {
  const button = await boxOf(app, `[data-testid=${testId}]`);
  const icon = await boxOf(app, `[data-testid=${testId}] svg`);
  const shot = await shootWindow(await app.xwindow());
  const pageTop = shot.height - (await app.script("return window.innerHeight"));
  const at = (x, y) => shot.pixel(Math.round(x), pageTop + Math.round(y));
  const middleX = (icon.left + icon.right) / 2;
  const middleY = (icon.top + icon.bottom) / 2;
  const face = [
    at((button.left + icon.left) / 2, middleY),
    at((icon.right + button.right) / 2, middleY),
    at(middleX, (button.top + icon.top) / 2),
    at(middleX, (icon.bottom + button.bottom) / 2),
  ];
  let best = 0;
  for (let y = Math.ceil(icon.top); y < icon.bottom; y++) {
    for (let x = Math.ceil(icon.left); x < icon.right; x++) {
      const pixel = at(x, y);
      best = Math.max(best, Math.min(...face.map((behind) => contrast(pixel, behind))));
    }
  }
  return best;
}

// ----- scrolling -----

/** Whether the element `find` answers (a page function's source) lies wholly inside the visible box of its panel. */
const wholeInside = (app, find, panel) =>
  app.script(
    `const [panel] = arguments;
     const e = (${find})();
     if (!e) return false;
     let scroller = e.parentElement;
     while (scroller && !/(auto|scroll)/.test(getComputedStyle(scroller).overflowY)) scroller = scroller.parentElement;
     const outer = document.querySelector(panel).getBoundingClientRect();
     const view = scroller ? scroller.getBoundingClientRect() : outer;
     const r = e.getBoundingClientRect();
     const top = Math.max(view.top, outer.top), bottom = Math.min(view.bottom, outer.bottom);
     return r.height > 0 && r.top >= top - 0.5 && r.bottom <= bottom + 0.5;`,
    panel,
  );

/** Turns the wheel over a point a notch at a time until the element is wholly in view. */
async function wheelUntilInside(app, over, find, panel) {
  for (let notch = 0; notch < 40; notch++) {
    if (await wholeInside(app, find, panel)) return true;
    await pointerAt(app, over, ["click", 5]);
    await sleep(150);
  }
  return wholeInside(app, find, panel);
}

// One application start; each case is a subtest, so that one failing case does not hide the
// others. They run in this order: the menu needs the first open after the start, and the
// minimum size comes last.
test("what a user reads and reaches on the page", async (t) => {
  const app = await startOnMap();
  try {
    await t.test("a project's menu opens at its button, on the first open after the start too", async () => {
      await watchMenuPlaces(app);
      try {
        for (const open of ["first", "second"]) {
          const { control, places } = await openProjectMenuAndRead(app);
          assert.ok(places.length > 0, `the ${open} open drew no menu`);
          for (const [x, y] of places) {
            assert.ok(
              Math.abs(x - control.x) <= 12 && Math.abs(y - control.y) <= 12,
              `the ${open} open drew the menu at ${x},${y}, away from its button at ${control.x},${control.y}: ${JSON.stringify(places)}`,
            );
          }
        }
      } finally {
        await app.script("window.__menuWatchEnded = true");
      }
    });

    await t.test("typing a hyphenated file name finds that file; a leading \"-\" still negates", async () => {
      const files = [
        { name: "contract-draft.docx", x: 0, notes: "contract", tags: "" },
        { name: "2024-01-report.pdf", x: 260, notes: "", tags: "" },
        { name: "contract.odt", x: 520, notes: "contract", tags: "archived" },
        { name: "memo.txt", x: 780, notes: "contract", tags: "" },
      ];
      const nodes = files.map((file) => {
        const path = join(app.home, file.name);
        writeFileSync(path, "x");
        return { path, posX: file.x, posY: 0, notes: file.notes, tags: file.tags };
      });
      await ok(app.command("add_nodes", { payload: { projectId: app.projectId, nodes } }));
      await reloadMap(app);
      const queries = [
        { query: "contract-draft.docx", undimmed: ["contract-draft.docx"], counter: "1 of 1" },
        { query: "2024-01-report.pdf", undimmed: ["2024-01-report.pdf"], counter: "1 of 1" },
        { query: "note:contract -tag:archived", undimmed: ["contract-draft.docx", "memo.txt"], counter: "1 of 2" },
        { query: "contract -draft", undimmed: ["contract.odt", "memo.txt"], counter: "1 of 2" },
      ];
      try {
        for (const { query, undimmed, counter } of queries) {
          await typeQuery(app, query);
          const result = await waitFor(async () => {
            const shown = await searchResult(app);
            return shown.counter === counter && JSON.stringify(shown.undimmed) === JSON.stringify(undimmed) && shown;
          }, `the search for ${query}`).catch(async () => searchResult(app));
          assert.equal(result.status, counter, `beside the field after ${query}`);
          assert.deepEqual(result.undimmed, undimmed, `the cards at full strength after ${query}`);
          assert.deepEqual(result.focusedCards, [undimmed[0]], `the focused card after ${query}`);
          const looks = await cardLooks(app);
          for (const name of Object.keys(looks)) if (!undimmed.includes(name)) assert.equal(looks[name].opacity, DIM, name);
        }
      } finally {
        await app.pressKeys("Escape");
        await waitFor(async () => (await searchShown(app)).value === "", "Escape did not clear the search");
      }
    });

    await t.test("a file outside the home folder is refused in plain words that name it", async () => {
      const outside = join(app.root, "elsewhere");
      mkdirSync(outside, { recursive: true });
      const exhibit = join(outside, "exhibit-A.png");
      writeFileSync(exhibit, "x");
      const before = (await storedNodes(app)).length;
      await dropPaths(app, [exhibit], 400, 420);
      const node = await waitFor(
        async () => (await storedNodes(app)).find((stored) => stored.filePath === exhibit),
        "the exhibit was not stored",
      );
      await waitFor(
        () => app.script("return window.__corvantaTest.useNodeStore.getState().nodes.length === arguments[0]", before + 1),
        "no card for the exhibit",
      );
      await sleep(SETTLE_MS);
      const alerts = await recordAlerts(app);
      await pointerAt(app, await cardPoint(app, node), ["click", "--repeat", 2, "--delay", 80, 1]);
      const [alerted] = await waitFor(async () => {
        const shown = await alerts();
        return shown.length > 0 && shown;
      }, "no message about the exhibit");
      // The native message dialog takes the focus as it opens; Return closes it.
      await sleep(1000);
      await xdotool("key", "Return");
      await sleep(500);
      assert.equal(alerted, 'Unable to open "exhibit-A.png".\nFiles outside your home folder cannot be opened from the map.');
      assert.equal(await app.script("return !!document.querySelector('[data-testid=file-not-found-dialog]')"), false);
    });

    await t.test("the expand buttons of folded panels stand out at 3:1 or more in both themes", async () => {
      await clickOn(app, "[aria-label='Collapse project sidebar']");
      await clickOn(app, "[aria-label='Collapse inspector']");
      await waitFor(() => boxOf(app, "[data-testid=expand-inspector]"), "no expand button for the inspector");
      await waitFor(() => boxOf(app, "[data-testid=expand-sidebar]"), "no expand button for the sidebar");
      const ratios = {};
      for (const theme of ["Light Mode", "Dark Mode"]) {
        await clickOn(app, `[title='${theme}']`);
        const dark = theme === "Dark Mode";
        await waitFor(
          () => app.script("return document.documentElement.classList.contains('dark') === arguments[0]", dark),
          `${theme} was not applied`,
        );
        // Away from both buttons, so that neither shows its hover face; then let the panels settle.
        const map = await boxOf(app, "[data-testid=map-canvas]");
        await pointerAt(app, { x: Math.round((map.left + map.right) / 2), y: Math.round(map.bottom - 40) + MENU_BAR });
        await sleep(SETTLE_MS);
        for (const testId of ["expand-sidebar", "expand-inspector"]) {
          ratios[`${testId} in ${theme}`] = Number((await expandIconContrast(app, testId)).toFixed(2));
        }
      }
      await clickOn(app, "[data-testid=expand-sidebar]");
      await clickOn(app, "[data-testid=expand-inspector]");
      await waitFor(async () => (await boxOf(app, "[data-testid=inspector]"))?.width === 360, "the inspector did not unfold");
      await clickOn(app, "[title='Light Mode']");
      for (const [which, ratio] of Object.entries(ratios)) assert.ok(ratio >= 3, `${which}: ${JSON.stringify(ratios)}`);
    });

    await t.test("at the minimum window size the inspector and the sidebar scroll to their last rows", async () => {
      // The minimum size: the inspector scrolls to its last row, the sidebar to its last project.
      for (let i = 1; i <= 14; i++) await ok(app.command("create_project", { payload: { name: `Extra ${i}`, description: "" } }));
      await app.script("window.__corvantaTest.useProjectStore.getState().loadProjects()");
      await waitFor(
        () => app.script("return window.__corvantaTest.useProjectStore.getState().projects.length === 15"),
        "the new projects are not listed",
      );
      const id = await app.xwindow();
      // A maximized window keeps its size; the driver's resize leaves that state first.
      await app.session.setWindowRect(null, null, 1100, 680);
      await xdotool("windowsize", "--sync", id, 1100, 680);
      await waitFor(
        () => app.script("return window.innerWidth === 1100 && window.innerHeight === 680 - arguments[0]", MENU_BAR),
        "the window did not take its minimum size",
      );
      await app.pressKeys("Escape");
      await sleep(SETTLE_MS);
      const shield = `() => document.querySelector("[data-testid=inspector-privilege]")`;
      const inspector = "[data-testid=inspector]";
      assert.equal(await wholeInside(app, shield, inspector), false, "the inspector fits without scrolling");
      const project = await pointOf(app, "[data-testid=inspector-project]");
      assert.ok(await wheelUntilInside(app, project, shield, inspector), "the wheel did not bring Privilege Shield into view");
      await clickOn(app, "[data-testid=inspector-privilege]");
      await waitFor(
        () => app.script(`return document.querySelector("[data-testid=inspector-privilege]").textContent === "On"`),
        "Privilege Shield did not switch on",
      );

      const lastName = await app.script("const list = window.__corvantaTest.useProjectStore.getState().projects; return list[list.length - 1].name");
      const lastProject = `() => [...document.querySelectorAll("[data-project-item]")]
        .find((item) => [...item.querySelectorAll("span")].some((span) => span.textContent === ${JSON.stringify(lastName)}))`;
      const sidebar = "[data-testid=project-sidebar]";
      assert.equal(await wholeInside(app, lastProject, sidebar), false, "the sidebar fits without scrolling");
      const list = await pointOf(app, "[data-project-item]");
      assert.ok(await wheelUntilInside(app, list, lastProject, sidebar), `the wheel did not bring ${lastName} into view`);
    });
  } finally {
    await app.close();
  }
});
