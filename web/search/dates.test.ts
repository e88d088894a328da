import { describe, expect, it } from "vitest";
import { matchDate, parseDateTerm, toIsoDay } from "./dates";

const at = (iso: string) => Date.parse(`${iso}T12:00:00Z`);

describe("parseDateTerm", () => {
  it.each([
    ["2024-01..2024-03", { op: "range", value: "2024-01", end: "2024-03" }],
    ["2024..", { op: "range", value: "2024", end: "" }],
    ["..2024-03-05", { op: "range", value: "", end: "2024-03-05" }],
    ["2024..2025..2026", { op: "range", value: "2024", end: "2025" }],
    [">=2024-01-01", { op: ">=", value: "2024-01-01" }],
    ["<=2024", { op: "<=", value: "2024" }],
    [">2024-01-01", { op: ">", value: "2024-01-01" }],
    ["<2024-06", { op: "<", value: "2024-06" }],
    [">=", { op: ">", value: "=" }],
    [">", { op: "eq", value: ">" }],
    ["2024-03", { op: "eq", value: "2024-03" }],
    ["Mar", { op: "eq", value: "Mar" }],
  ])("reads %s", (value, expected) => {
    expect(parseDateTerm("modified", value)).toEqual({ type: "date", field: "modified", ...expected });
  });
});

describe("toIsoDay", () => {
  it.each([
    ["a time just after midnight UTC", Date.parse("2024-03-01T00:30:00Z"), "2024-03-01"],
    ["half past midnight two hours east of UTC, the previous UTC day", Date.parse("2024-03-01T00:30:00+02:00"), "2024-02-29"],
    ["the epoch", 0, "1970-01-01"],
    ["a time before the epoch", Date.parse("1969-12-31T23:59:59Z"), "1969-12-31"],
    ["a year below 1000, padded", Date.parse("0999-05-06T00:00:00Z"), "0999-05-06"],
    ["a time past year 9999", Date.parse("+010000-01-01T00:00:00Z"), undefined],
    ["a time outside the date range", 9e15, undefined],
    ["not a number", Number.NaN, undefined],
    ["infinity", Number.POSITIVE_INFINITY, undefined],
  ])("gives %s", (_, timestamp, expected) => {
    expect(toIsoDay(timestamp)).toBe(expected);
  });
});

describe("matchDate", () => {
  const matches = (value: string, iso: string) => matchDate(parseDateTerm("created", value), at(iso));

  it.each([
    // exact values match as a prefix of the day
    ["2024", "2024-12-31", true],
    ["2024-03", "2024-03-15", true],
    ["2024-03", "2024-04-01", false],
    ["2024-03-15", "2024-03-15", true],
    ["2024-0", "2024-09-30", true],
    // comparisons with a full day
    [">2024-01-01", "2024-01-01", false],
    [">2024-01-01", "2024-01-02", true],
    [">=2024-01-01", "2024-01-01", true],
    ["<2024-01-01", "2023-12-31", true],
    ["<2024-01-01", "2024-01-01", false],
    ["<=2024-01-01", "2024-01-01", true],
    // a month or year bound stands for its whole period
    [">2024-02", "2024-02-29", false],
    [">2024-02", "2024-03-01", true],
    [">=2024-02", "2024-02-01", true],
    [">=2024-02", "2024-01-31", false],
    ["<2024-02", "2024-01-31", true],
    ["<2024-02", "2024-02-01", false],
    ["<=2024-02", "2024-02-29", true],
    ["<=2023-02", "2023-02-28", true],
    ["<=2024-02", "2024-03-01", false],
    [">2024", "2024-12-31", false],
    [">2024", "2025-01-01", true],
    ["<=2024", "2024-12-31", true],
    // ranges include every day of both bounds' periods
    ["2024-01..2024-03", "2024-01-01", true],
    ["2024-01..2024-03", "2024-03-31", true],
    ["2024-01..2024-03", "2023-12-31", false],
    ["2024-01..2024-03", "2024-04-01", false],
    ["2024-01-10..2024-01-20", "2024-01-20", true],
    ["2024-01-10..2024-01-20", "2024-01-21", false],
    ["2024..2024", "2024-07-04", true],
    ["2024-04..", "2099-01-01", true],
    ["2024-04..", "2024-03-31", false],
    ["..2024-03", "1970-01-02", true],
    ["..2024-03", "2024-04-01", false],
    ["..", "2001-01-01", true],
    ["2024-03..2024-01", "2024-02-01", false],
    // bounds that are not dates match nothing
    [">2024-13", "2025-06-01", false],
    [">=2024-02-30", "2024-03-05", false],
    ["<=2023-02-29", "2023-01-01", false],
    [">yesterday", "2024-01-01", false],
    [">=2024-3", "2024-05-01", false],
    ["2024-01..soon", "2024-02-01", false],
    ["later..2024-01", "2023-02-01", false],
    ["...2024", "2023-02-01", false],
  ])("%s against %s: %s", (value, iso, expected) => {
    expect(matches(value, iso)).toBe(expected);
  });

  it("accepts the leap day only in leap years", () => {
    expect(matches("<=2024-02-29", "2024-02-29")).toBe(true);
    expect(matches("<=2000-02-29", "2000-02-29")).toBe(true);
    expect(matches("<=1900-02-29", "1900-02-01")).toBe(false);
  });

  it.each([
    ["absent", null],
    ["undefined", undefined],
    ["zero", 0],
    ["not a number", Number.NaN],
    ["far beyond any day", 1e300],
  ])("never matches a time that is %s", (_, timestamp) => {
    for (const value of ["1970", "..", "<9999", ">0000-01-01"]) {
      expect(matchDate(parseDateTerm("modified", value), timestamp)).toBe(false);
    }
  });
});
