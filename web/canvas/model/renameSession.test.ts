import { describe, expect, it } from "vitest";
import { createRenameSession } from "./renameSession";

describe("rename field", () => {
  it("renames once: the blur after Enter sends nothing", () => {
    const session = createRenameSession();
    expect(session.commit("  New name ")).toBe("New name");
    expect(session.commit("New name")).toBeNull();
    expect(session.done).toBe(true);
  });

  it.each([["   "], [""]])("renames nothing for %j", (text) => {
    expect(createRenameSession().commit(text)).toBeNull();
  });

  it("renames nothing after Escape, not even on the following blur", () => {
    const session = createRenameSession();
    session.cancel();
    expect(session.commit("Other")).toBeNull();
  });
});
