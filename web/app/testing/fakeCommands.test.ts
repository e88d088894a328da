import { afterEach, describe, expect, it } from "vitest";
import { invokeCommand, setBridgeTransport } from "../bridge";
import { installFakeCommands } from "./fakeCommands";

afterEach(() => setBridgeTransport(null));

describe("the in-memory commands", () => {
  // The native side's own texts for the same calls.
  it.each([
    ["rename_node", { displayName: "x" }, 'invalid argument "id" for command "rename_node": missing required key "id"'],
    ["rename_node", { id: 1.5, displayName: "x" }, 'invalid argument "id" for command "rename_node": expected an integer within the signed 64-bit range, found 1.5'],
    ["rename_node", { id: 1, displayName: 3 }, 'invalid argument "displayName" for command "rename_node": expected a string, found 3'],
    ["update_relationship", { id: 1, bidirectional: "yes" }, 'invalid argument "bidirectional" for command "update_relationship": expected true or false, found a string'],
    ["create_project", { payload: "P" }, 'invalid argument "payload" for command "create_project": expected ProjectPayload as an object or an array of 2 elements, found a string'],
    ["no_such_command", {}, "command no_such_command not found"],
  ])("refuses %s %j as the native side does", async (name, args, error) => {
    installFakeCommands();
    await expect(invokeCommand(name, args)).rejects.toBe(error);
  });

  it("reads a key left out as absent where the command allows it", async () => {
    const fake = installFakeCommands();
    const project = fake.seedProject({ notes: "old" });
    const answer = await invokeCommand<{ notes: string | null }>("update_project_notes", { id: project.id });
    expect(answer.notes).toBeNull();
  });
});
