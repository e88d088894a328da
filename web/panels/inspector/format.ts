// How the inspector writes a node's size, times and kind. Plain functions of the values
// they are given; they never read the node store.

import type { FileNode } from "../../app/types";

const NONE = "—";
const UNITS = ["KB", "MB", "GB", "TB"] as const;

/** A byte count as "1023 B", "1.5 KB" … up to TB; no size gives "—". */
export function formatBytes(bytes: number | null | undefined): string {
  if (bytes === null || bytes === undefined) return NONE;
  if (bytes < 1024) return `${bytes} B`;
  let value = bytes / 1024;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit++;
  }
  return `${value.toFixed(1)} ${UNITS[unit]}`;
}

/** A timestamp in the default locale, short month name, minutes with two digits; none or 0 gives "—". */
export function formatDateTime(timestamp: number | null | undefined): string {
  if (!timestamp) return NONE;
  return new Date(timestamp).toLocaleString(undefined, {
    month: "short",
    day: "numeric",
    year: "numeric",
    hour: "numeric",
    minute: "2-digit",
  });
}

const EMOJI_BY_TYPE: Record<string, string> = {
  FOLDER: "📁",
  PNG: "🖼️",
  JPG: "🖼️",
  JPEG: "🖼️",
  SVG: "🖼️",
  GIF: "🖼️",
  PDF: "📕",
  MD: "📝",
  TXT: "📝",
};

/** The inspector's own emoji for a node's file type (the card has a table of its own). */
export function fileTypeEmoji(node: Pick<FileNode, "fileType">): string {
  return EMOJI_BY_TYPE[(node.fileType ?? "").toUpperCase()] ?? "📄";
}
