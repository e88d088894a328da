// Date terms: reading "created:" and "modified:" values and testing a timestamp against them.
// Days are calendar days in UTC. A bound that is a year or a month stands for its whole
// period; a bound that is not a date matches nothing. Never throws on any timestamp.

import type { DateField, DateLeaf } from "./types";

const COMPARISONS = [">=", "<=", ">", "<"] as const;

/** The date leaf of a "created:" or "modified:" value. */
export function parseDateTerm(field: DateField, value: string): DateLeaf {
  const cut = value.indexOf("..");
  if (cut >= 0) {
    const rest = value.slice(cut + 2);
    const nextCut = rest.indexOf("..");
    return { type: "date", field, op: "range", value: value.slice(0, cut), end: nextCut >= 0 ? rest.slice(0, nextCut) : rest };
  }
  for (const op of COMPARISONS) {
    if (value.length > op.length && value.startsWith(op)) {
      return { type: "date", field, op, value: value.slice(op.length) };
    }
  }
  return { type: "date", field, op: "eq", value };
}

function pad(n: number, width: number): string {
  return String(n).padStart(width, "0");
}

/** The UTC day of a timestamp as "YYYY-MM-DD"; none for a time outside years 0 to 9999. */
export function toIsoDay(timestamp: number): string | undefined {
  if (typeof timestamp !== "number" || !Number.isFinite(timestamp)) return undefined;
  const date = new Date(timestamp);
  const year = date.getUTCFullYear();
  if (!(year >= 0 && year <= 9999)) return undefined;
  return `${pad(year, 4)}-${pad(date.getUTCMonth() + 1, 2)}-${pad(date.getUTCDate(), 2)}`;
}

function daysInMonth(year: number, month: number): number {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

interface Period {
  first: string;
  last: string;
}

function isDigits(text: string, from: number, to: number): boolean {
  for (let i = from; i < to; i += 1) {
    const code = text.charCodeAt(i);
    if (code < 48 || code > 57) return false;
  }
  return true;
}

/** The first and last day of a year, a month or a single day; none for any other text. */
function periodOf(bound: string): Period | undefined {
  const shaped =
    (bound.length === 4 && isDigits(bound, 0, 4)) ||
    (bound.length === 7 && isDigits(bound, 0, 4) && bound[4] === "-" && isDigits(bound, 5, 7)) ||
    (bound.length === 10 && isDigits(bound, 0, 4) && bound[4] === "-" && isDigits(bound, 5, 7) && bound[7] === "-" && isDigits(bound, 8, 10));
  if (!shaped) return undefined;
  const year = Number(bound.slice(0, 4));
  if (bound.length === 4) return { first: `${bound}-01-01`, last: `${bound}-12-31` };
  const month = Number(bound.slice(5, 7));
  if (month < 1 || month > 12) return undefined;
  const lastDay = daysInMonth(year, month);
  if (bound.length === 7) return { first: `${bound}-01`, last: `${bound}-${pad(lastDay, 2)}` };
  const day = Number(bound.slice(8, 10));
  if (day < 1 || day > lastDay) return undefined;
  return { first: bound, last: bound };
}

/** Whether the timestamp's UTC day satisfies the date leaf; an absent or zero time never does. */
export function matchDate(leaf: DateLeaf, timestamp: number | null | undefined): boolean {
  if (timestamp == null || timestamp === 0) return false;
  const day = toIsoDay(timestamp);
  if (day === undefined) return false;
  if (leaf.op === "eq") return day.startsWith(leaf.value);
  if (leaf.op === "range") {
    const end = leaf.end ?? "";
    const from = leaf.value === "" ? undefined : periodOf(leaf.value);
    const to = end === "" ? undefined : periodOf(end);
    if ((leaf.value !== "" && !from) || (end !== "" && !to)) return false;
    return (!from || day >= from.first) && (!to || day <= to.last);
  }
  const period = periodOf(leaf.value);
  if (!period) return false;
  switch (leaf.op) {
    case ">":
      return day > period.last;
    case ">=":
      return day >= period.first;
    case "<":
      return day < period.first;
    case "<=":
      return day <= period.last;
  }
}
