import { describe, expect, it } from "vitest";
import { formatUpdatedAt } from "./formatUpdatedAt";

// Newer locale data puts a narrow no-break space before the day period.
const plain = (text: string) => text.replace(/\s/g, " ");

describe("formatUpdatedAt", () => {
  it.each([
    [new Date(2024, 2, 5, 14, 7, 59), "Mar 5, 2:07 PM"],
    [new Date(2019, 11, 31, 0, 0, 1), "Dec 31, 12:00 AM"],
    [new Date(2031, 0, 9, 9, 30), "Jan 9, 9:30 AM"],
  ])("gives the local month, day, hour and two-digit minute of %s, without year or seconds", (date, expected) => {
    expect(plain(formatUpdatedAt(date.getTime(), "en-US"))).toBe(expected);
  });

  it("follows the locale it is given", () => {
    expect(plain(formatUpdatedAt(new Date(2024, 2, 5, 14, 7).getTime(), "de-DE"))).toBe("5. März, 14:07");
  });
});
