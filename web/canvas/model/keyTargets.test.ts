import { describe, expect, it } from "vitest";
import { isKeyForCanvas } from "./keyTargets";

describe("canvas keys", () => {
  it("belong to the map only when no field, button or open dialog has them", () => {
    document.body.innerHTML = `
      <input id="field" /><textarea id="area"></textarea><div id="editable" contenteditable="true"></div>
      <button id="button"><span id="inner">x</span></button>
      <div role="dialog"><div id="inDialog" tabindex="0"></div></div>
      <div id="plain" tabindex="0"></div>`;
    const byId = (id: string) => document.getElementById(id);
    for (const id of ["field", "area", "button", "inner", "inDialog"]) expect(isKeyForCanvas(byId(id))).toBe(false);
    expect(isKeyForCanvas(byId("plain"))).toBe(true);
    expect(isKeyForCanvas(document.body)).toBe(true);
    expect(isKeyForCanvas(window)).toBe(true);
  });
});
