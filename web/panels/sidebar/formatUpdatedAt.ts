// The "Updated" time of a project item: month, day, hour and minute in the user's locale.
// It never words a time relatively ("today") and never shows the year or seconds.

const OPTIONS: Intl.DateTimeFormatOptions = { month: "short", day: "numeric", hour: "numeric", minute: "2-digit" };

// A formatter is costly to make and the list shows many rows: one per locale asked for.
const formatters = new Map<string | undefined, Intl.DateTimeFormat>();

/** A local date and time such as "Mar 5, 2:07 PM"; the locale is the user's unless given. */
export function formatUpdatedAt(ms: number, locale?: string): string {
  let formatter = formatters.get(locale);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat(locale, OPTIONS);
    formatters.set(locale, formatter);
  }
  return formatter.format(new Date(ms));
}
