// The text a failed project command shows in its dialog. Commands reject with their plain
// error text; anything else is shown by its message. It never throws.

export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
