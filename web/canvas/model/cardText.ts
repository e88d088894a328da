// The texts a card shows: its label, the shortened name, the type and the icon. A cut
// never splits a character.

import type { FileNode } from "@contract";

const SHORT_LIMIT = 20;
const SHORT_KEEP = 17;

export function nodeLabel(node: Pick<FileNode, "displayName" | "fileName">): string {
  return node.displayName ? node.displayName : node.fileName;
}

/**
 * At most 20 characters shown whole, else the first 17 and "...". Characters are code
 * points, so a cut never splits a surrogate pair (an emoji or a rare script letter).
 */
export function shortLabel(label: string): string {
  const characters = Array.from(label);
  if (characters.length <= SHORT_LIMIT) return label;
  return `${characters.slice(0, SHORT_KEEP).join("")}...`;
}

export function typeText(fileType: string | null | undefined): string {
  return fileType ? fileType : "FILE";
}

const ICONS: Record<string, string> = {
  FOLDER: "📁",
  PDF: "📕",
  PNG: "🖼️",
  JPG: "🖼️",
  JPEG: "🖼️",
  SVG: "🖼️",
  MD: "📝",
  TXT: "📝",
};

export function fileIcon(fileType: string | null | undefined): string {
  return (fileType && ICONS[fileType]) || "📄";
}
