// What an export includes, as the options dialog hands it on. Plain data: nothing here
// captures or writes.

export interface ExportOptions {
  labels: boolean;
  icons: boolean;
  privilege: boolean;
  critical: boolean;
  includeNotes: boolean;
  includeTags: boolean;
}

export type ExportMode = "canvas" | "report";

export const defaultExportOptions: Readonly<ExportOptions> = Object.freeze({
  labels: true,
  icons: true,
  privilege: true,
  critical: true,
  includeNotes: true,
  includeTags: true,
});
