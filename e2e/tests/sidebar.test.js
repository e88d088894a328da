// The project sidebar with the real pointer and keys: creating, renaming and deleting
// projects through its dialogs, checked in the database; folding both side panels with
// their buttons and their shortcuts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { MENU_BAR, dropNewFiles, mapView, ok, pointerAt, sleep, startOnMap, waitFor } from "../support/app.js";
import { clickOn, countCommands, focusMap, pointOf, typeText, widthOf } from "../support/page_input.js";

const storedProjects = (app) => ok(app.command("list_projects"));
const currentId = (app) => app.script("return window.__corvantaTest.useProjectStore.getState().currentProjectId");
const dialogTitled = (title) => `//*[@role="dialog"][.//*[normalize-space()="${title}"]]`;
const dialogOpen = (app, title) =>
  app.script(
    `return !!document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue`,
    dialogTitled(title),
  );
const focusedValue = (app) => app.script("return document.activeElement && document.activeElement.value");

/** The item of the project that reads this name. */
const itemOf = (app, name) =>
  app.script(
    `const item = [...document.querySelectorAll("[data-project-item]")]
       .find((e) => e.querySelector("span.font-semibold")?.textContent === arguments[0]);
     return item ? { current: item.getAttribute("aria-current") === "true" } : null;`,
    name,
  );

/** Presses the ellipsis of the project's item with the real pointer; its context menu opens. */
async function pressEllipsis(app, name) {
  const point = await waitFor(
    () =>
      app.script(
        `const item = [...document.querySelectorAll("[data-project-item]")]
           .find((e) => e.querySelector("span.font-semibold")?.textContent === arguments[0]);
         const control = item && item.querySelector('[aria-label="Project actions"]');
         if (!control) return null;
         const r = control.getBoundingClientRect();
         return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`,
        name,
      ),
    `no project actions for ${name}`,
  );
  await pointerAt(app, { x: point.x, y: point.y + MENU_BAR }, ["click", 1]);
  await waitFor(() => app.script(`return !!document.querySelector('[role="menu"]')`), "the project menu did not open");
}

async function chooseFromMenu(app, label) {
  await clickOn(app, '[role="menu"] [role="menuitem"]', { text: label });
  await waitFor(() => app.script(`return !document.querySelector('[role="menu"]')`), "the project menu stayed open");
}

test("projects are created trimmed, renamed and deleted from the sidebar; a blank name sends nothing", async () => {
  const app = await startOnMap();
  try {
    const first = app.projectId;
    const [card] = await dropNewFiles(app, ["kept.txt"]);
    const sent = await countCommands(app);

    // A blank name is refused in the dialog and nothing reaches the native side.
    await clickOn(app, "button", { text: "New project" });
    await waitFor(() => dialogOpen(app, "Create project"), "no create dialog");
    await waitFor(async () => (await focusedValue(app)) === "", "the name field did not take the focus");
    await typeText(app, "   ");
    await app.pressKeys("Return");
    await waitFor(
      () => app.script(`const a = document.querySelector('[role="dialog"] [role="alert"]'); return a && a.textContent;`),
      "no error under the fields",
    ).then((error) => assert.equal(error, "Project name is required"));
    await sleep(500);
    assert.equal(await sent("create_project"), 0);
    assert.equal(await dialogOpen(app, "Create project"), true);
    assert.equal(await focusedValue(app), "   ", "the refused name was not kept");
    assert.deepEqual((await storedProjects(app)).map((p) => p.name), ["Case"]);

    // A padded name is stored trimmed, and the new project becomes current.
    await typeText(app, "Padded name  ");
    await app.pressKeys("Return");
    await waitFor(async () => !(await dialogOpen(app, "Create project")), "the create dialog stayed open");
    const created = await waitFor(
      async () => (await storedProjects(app)).find((p) => p.id !== first),
      "no new project was stored",
    );
    assert.equal(created.name, "Padded name");
    assert.equal(await sent("create_project"), 1);
    await waitFor(async () => (await currentId(app)) === created.id, "the new project did not become current");
    await waitFor(async () => (await itemOf(app, "Padded name"))?.current === true, "the new project is not marked");

    // The ellipsis of a project that is not current opens its menu and switches nothing.
    await pressEllipsis(app, "Case");
    await sleep(300);
    assert.equal(await currentId(app), created.id, "pressing the ellipsis switched the project");
    await chooseFromMenu(app, "Rename");
    await waitFor(() => dialogOpen(app, "Rename project"), "no rename dialog");
    await waitFor(async () => (await focusedValue(app)) === "Case", "the rename dialog did not open on the name");
    await app.pressKeys("ctrl+a");
    await typeText(app, "Case renamed");
    await app.pressKeys("Return");
    await waitFor(async () => !(await dialogOpen(app, "Rename project")), "the rename dialog stayed open");
    await waitFor(
      async () => (await storedProjects(app)).find((p) => p.id === first)?.name === "Case renamed",
      "the new name was not stored",
    );
    await waitFor(async () => (await itemOf(app, "Case renamed"))?.current === false, "the sidebar shows the old name");
    assert.equal(await currentId(app), created.id);

    // Deleting asks first, then removes the project and its cards; the file stays on disk.
    await pressEllipsis(app, "Case renamed");
    await chooseFromMenu(app, "Delete");
    await waitFor(() => dialogOpen(app, "Delete project"), "no delete confirmation");
    const question = await app.script(
      `return [...document.querySelectorAll('[role="dialog"] p')].map((p) => p.textContent).find((t) => t.startsWith("You're"))`,
    );
    assert.equal(question, "You're about to delete Case renamed.");
    await clickOn(app, '[role="dialog"] button', { text: "Delete" });
    await waitFor(async () => !(await dialogOpen(app, "Delete project")), "the delete dialog stayed open");
    await waitFor(async () => (await storedProjects(app)).length === 1, "the project was not deleted");
    assert.deepEqual((await storedProjects(app)).map((p) => p.id), [created.id]);
    assert.deepEqual(await ok(app.command("list_nodes", { projectId: first })), []);
    assert.equal(existsSync(card.filePath), true, "deleting the project removed its file");
    assert.equal(readFileSync(card.filePath, "utf8"), "x");
    await waitFor(async () => (await itemOf(app, "Case renamed")) === null, "the deleted project is still listed");
    assert.equal(await currentId(app), created.id);
  } finally {
    await app.close();
  }
});

const folded = (app) =>
  app.script(`const d = window.__corvantaTest.useDialogStore.getState(); return [d.sidebarCollapsed, d.inspectorCollapsed];`);

/** Waits until both panels show the given widths and the map has settled. */
async function panelsAre(app, sidebar, inspector, message) {
  await waitFor(
    async () =>
      Math.round(await widthOf(app, "project-sidebar")) === sidebar && Math.round(await widthOf(app, "inspector")) === inspector,
    message,
  );
  await sleep(500);
  return (await mapView(app)).width;
}

test("both side panels fold and unfold with their buttons and with Ctrl+Shift+S and Ctrl+I", async () => {
  const app = await startOnMap();
  try {
    const wide = await panelsAre(app, 280, 360, "the panels do not start unfolded");

    // The sidebar: its own button folds it, the floating button brings it back.
    await clickOn(app, 'button[aria-label="Collapse project sidebar"]');
    const withoutSidebar = await panelsAre(app, 0, 360, "the sidebar did not fold");
    assert.deepEqual(await folded(app), [true, false]);
    assert.ok(withoutSidebar - wide >= 270, `the map did not take the sidebar's room: ${wide} -> ${withoutSidebar}`);
    await clickOn(app, "[data-testid=expand-sidebar]");
    assert.equal(await panelsAre(app, 280, 360, "the floating button did not unfold the sidebar"), wide);
    assert.equal(await app.script("return !!document.querySelector('[data-testid=expand-sidebar]')"), false);

    // The inspector likewise.
    await clickOn(app, 'button[aria-label="Collapse inspector"]');
    const withoutInspector = await panelsAre(app, 280, 0, "the inspector did not fold");
    assert.deepEqual(await folded(app), [false, true]);
    assert.ok(withoutInspector - wide >= 350, `the map did not take the inspector's room: ${wide} -> ${withoutInspector}`);
    await clickOn(app, "[data-testid=expand-inspector]");
    await panelsAre(app, 280, 360, "the floating button did not unfold the inspector");

    // Each press of a shortcut flips its own panel exactly once.
    await focusMap(app);
    await app.pressKeys("ctrl+shift+s");
    await panelsAre(app, 0, 360, "Ctrl+Shift+S did not fold the sidebar");
    await app.pressKeys("ctrl+i");
    await panelsAre(app, 0, 0, "Ctrl+I did not fold the inspector");
    await sleep(500);
    assert.deepEqual(await folded(app), [true, true]);
    await pointOf(app, "[data-testid=expand-sidebar]");
    await pointOf(app, "[data-testid=expand-inspector]");
    await app.pressKeys("ctrl+shift+s");
    await panelsAre(app, 280, 0, "Ctrl+Shift+S did not unfold the sidebar");
    await app.pressKeys("ctrl+i");
    assert.equal(await panelsAre(app, 280, 360, "Ctrl+I did not unfold the inspector"), wide);
    assert.deepEqual(await folded(app), [false, false]);
  } finally {
    await app.close();
  }
});
