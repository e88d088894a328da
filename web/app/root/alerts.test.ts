import { describe, expect, it } from "vitest";
import { fileActionFailedText } from "./alerts";

const node = { fileName: "exhibit-A.png", filePath: "/srv/case/exhibit-A.png" };

describe("fileActionFailedText", () => {
  it.each([
    [
      "a path outside the allowed scope",
      "open",
      "forbidden path: /srv/case/exhibit-A.png is outside the allowed scope of opener.open_path",
      'Unable to open "exhibit-A.png".\nFiles outside your home folder cannot be opened from the map.',
    ],
    [
      "the same refusal for showing the file",
      "reveal",
      "forbidden path: /srv/case/exhibit-A.png is outside the allowed scope of opener.reveal_item_in_dir",
      'Unable to show "exhibit-A.png" in its folder.\nFiles outside your home folder cannot be shown from the map.',
    ],
    [
      "a scope refusal worded differently",
      "open",
      "Refused: /srv/case/exhibit-A.png lies OUTSIDE THE ALLOWED SCOPE",
      'Unable to open "exhibit-A.png".\nFiles outside your home folder cannot be opened from the map.',
    ],
    [
      "an operation the window may not use",
      "open",
      'opener.open_path not allowed: it is not in the capabilities of window "main"',
      'Unable to open "exhibit-A.png".\nThis window is not allowed to open files.',
    ],
    [
      "a path with a NUL byte",
      "open",
      "invalid path: a path may not hold a NUL byte",
      'Unable to open "exhibit-A.png".\nIts path holds a character that no file path may hold.',
    ],
    [
      "the desktop's reason, without the path the headline names",
      "open",
      "Failed to open /srv/case/exhibit-A.png: No application is registered as handling this file",
      'Unable to open "exhibit-A.png".\nNo application is registered as handling this file.',
    ],
    [
      "a reason for another path kept whole",
      "reveal",
      "Failed to reveal /srv/other.png: No such file or directory",
      'Unable to show "exhibit-A.png" in its folder.\nFailed to reveal /srv/other.png: No such file or directory.',
    ],
    ["an empty reason", "open", "  ", 'Unable to open "exhibit-A.png".\nThe reason is unknown.'],
  ] as const)("words %s plainly", (_, action, reason, expected) => {
    const text = fileActionFailedText(action, node, reason);
    expect(text).toBe(expected);
    expect(text).not.toMatch(/opener\.|capabilit|scope/);
  });
});
