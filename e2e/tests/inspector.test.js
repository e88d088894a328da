// The inspector with the real pointer and keys: notes and tags typed for one card are
// stored for that card with its own other field, whatever is selected by the time they are
// written; the tag field's own rules for what it accepts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { dropNewFiles, ok, pointerAt, reloadMap, sleep, startOnMap, storedNodes, waitFor, windowPointOf } from "../support/app.js";
import { cardPoint, typeText } from "../support/page_input.js";

const setNotesTags = (app, node, notes, tags) => ok(app.command("update_node_notes_tags", { id: node.id, notes, tags }));

/** What the inspector shows of its one node: name, notes, tag chips and the two status lines. */
const shown = (app) =>
  app.script(`const get = (id) => document.querySelector('[data-testid="' + id + '"]');
    if (!get("inspector-name")) return null;
    return {
      name: get("inspector-name").value,
      notes: get("inspector-notes").value,
      tags: [...document.querySelectorAll("[data-testid=inspector-tag]")].map((chip) => chip.textContent),
      notesStatus: get("inspector-notes-status").textContent,
      tagsStatus: get("inspector-tags-status").textContent,
    };`);

/**
 * Clicks the card until the inspector shows it: under load the map may take a press before
 * it has seen the pointer arrive, and then the press selects nothing.
 */
async function selectCard(app, node, name) {
  const showing = async () => {
    const now = await shown(app);
    return now?.name === name && now;
  };
  for (let attempt = 1; attempt < 3; attempt++) {
    await pointerAt(app, await cardPoint(app, node), ["click", 1]);
    const now = await waitFor(showing, "", { tries: 30 }).catch(() => null);
    if (now) return now;
  }
  await pointerAt(app, await cardPoint(app, node), ["click", 1]);
  return waitFor(showing, `the inspector does not show ${name}`);
}

/** Clicks a field with the real pointer and waits until it has the focus. */
async function clickField(app, testId) {
  await pointerAt(app, await windowPointOf(app, testId), ["click", 1]);
  await waitFor(
    () => app.script("return document.activeElement?.dataset.testid === arguments[0]", testId),
    `the click gave ${testId} no focus`,
    { tries: 30 },
  );
}

const tagField = (app) => app.script("return document.querySelector('[data-testid=inspector-tag-input]').value");

const stored = async (app, node) => {
  const { notes, tags } = (await storedNodes(app)).find((n) => n.id === node.id);
  return { notes: notes ?? "", tags: tags ?? "" };
};

test("notes typed for a card are stored for it with its own tags, also when another card is selected within a second", async () => {
  const app = await startOnMap();
  try {
    const [a] = await dropNewFiles(app, ["a.txt"], 300, 300);
    const b = (await dropNewFiles(app, ["b.txt"], 800, 300)).find((n) => n.id !== a.id);
    await setNotesTags(app, a, "", "alpha");
    await setNotesTags(app, b, "", "beta,gamma");
    await reloadMap(app);

    assert.deepEqual((await selectCard(app, a, "a.txt")).tags, ["alpha"]);
    await clickField(app, "inspector-notes");
    await typeText(app, "first notes");
    // The second card is chosen before the delayed save could have been written.
    // Under load the page may still be taking the last keys when xdotool returns.
    const typed = await waitFor(async () => {
      const now = await shown(app);
      return now.notes === "first notes" && now;
    }, "the typed notes did not arrive");
    assert.equal(typed.notesStatus, "Saving...");
    assert.deepEqual(await stored(app, a), { notes: "", tags: "alpha" });
    const other = await selectCard(app, b, "b.txt");
    assert.deepEqual([other.notes, other.tags, other.notesStatus], ["", ["beta", "gamma"], ""]);

    await waitFor(async () => (await stored(app, a)).notes === "first notes", "the first card's notes were not stored");
    // Past the delay: whatever was still pending has been written by now.
    await sleep(1500);
    assert.deepEqual(await stored(app, a), { notes: "first notes", tags: "alpha" });
    assert.deepEqual(await stored(app, b), { notes: "", tags: "beta,gamma" });

    // Notes typed and left alone are written after the delay, with the card's tags.
    await clickField(app, "inspector-notes");
    await typeText(app, "second");
    await waitFor(async () => (await shown(app)).notesStatus === "Saved", "the notes never read Saved");
    assert.deepEqual(await stored(app, b), { notes: "second", tags: "beta,gamma" });
    assert.deepEqual(await stored(app, a), { notes: "first notes", tags: "alpha" });

    // Back on the first card its own notes show again.
    const back = await selectCard(app, a, "a.txt");
    assert.deepEqual([back.notes, back.tags], ["first notes", ["alpha"]]);
  } finally {
    await app.close();
  }
});

test("the tag field keeps only valid new tags, once in any case, and no typed space", async () => {
  const app = await startOnMap();
  try {
    const [card] = await dropNewFiles(app, ["c.txt"]);
    await setNotesTags(app, card, "kept notes", "draft");
    await reloadMap(app);
    assert.deepEqual((await selectCard(app, card, "c.txt")).tags, ["draft"]);

    await clickField(app, "inspector-tag-input");
    await typeText(app, "a,b,,c#d,Draft");
    await waitFor(async () => (await tagField(app)) === "a,b,,c#d,Draft", "the typed tags did not arrive");
    await app.pressKeys("Return");
    await waitFor(async () => (await shown(app)).tags.length === 3, "the typed tags were not added");
    assert.deepEqual((await shown(app)).tags, ["draft", "a", "b"]);
    assert.equal(await tagField(app), "");
    await waitFor(async () => (await stored(app, card)).tags === "draft,a,b", "the tags were not stored");
    assert.deepEqual(await stored(app, card), { notes: "kept notes", tags: "draft,a,b" });
    await waitFor(async () => (await shown(app)).tagsStatus === "Saved", "the tags never read Saved");

    await clickField(app, "inspector-tag-input");
    await typeText(app, "x yz");
    await waitFor(async () => (await tagField(app)).endsWith("z"), "the typed text did not arrive");
    assert.equal(await tagField(app), "xyz");
  } finally {
    await app.close();
  }
});
