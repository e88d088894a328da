import { test } from "node:test";
import assert from "node:assert/strict";
import { startApp, waitFor } from "../support/app.js";

/** Ends the app and starts it again on the same data home. */
async function restart(app) {
  await app.close({ keepRoot: true });
  return startApp({ root: app.root });
}

async function storedPreference(app, key) {
  const answer = await app.command("get_app_preference", { key });
  assert.ok("ok" in answer, answer.rejected);
  return JSON.parse(answer.ok);
}

const darkClass = (app) => app.script("return document.documentElement.classList.contains('dark')");

test("a stored dark theme is shown at launch", async () => {
  let app = await startApp();
  try {
    assert.equal(await darkClass(app), false);
    const answer = await app.command("set_app_preference", { key: "theme", value: "dark" });
    assert.ok("ok" in answer, answer.rejected);
    app = await restart(app);
    await waitFor(() => darkClass(app), "the dark class was not set at launch");
  } finally {
    await app.close();
  }
});

test("preferences written through the page's store are read back after a restart", async () => {
  let app = await startApp();
  try {
    await waitFor(
      () => app.script("return window.__corvantaTest?.usePreferencesStore.getState().isLoading === false"),
      "the preferences did not load",
    );
    const written = await app.session.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const s = window.__corvantaTest.usePreferencesStore.getState();
       Promise.all([s.setTheme("dark"), s.setArrowThickness(4), s.setGridDefault(false)]).then(
         () => done("written"), (reason) => done(String(reason)));`,
      [],
    );
    assert.equal(written, "written");
    app = await restart(app);
    assert.equal(await storedPreference(app, "theme"), "dark");
    assert.equal(await storedPreference(app, "arrow_thickness"), "4");
    assert.equal(await storedPreference(app, "grid_default"), "false");
    const state = await waitFor(
      () =>
        app.script(`const s = window.__corvantaTest?.usePreferencesStore.getState();
          return s && !s.isLoading && { theme: s.theme, effectiveTheme: s.effectiveTheme,
            arrowThickness: s.arrowThickness, gridDefault: s.gridDefault };`),
      "the preferences did not load after the restart",
    );
    assert.deepEqual(state, { theme: "dark", effectiveTheme: "dark", arrowThickness: 4, gridDefault: false });
    assert.equal(await darkClass(app), true);
  } finally {
    await app.close();
  }
});
