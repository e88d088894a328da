// The entries of the top bar's File, Edit, View and Help menus, in order, as data: each item's
// label, its key hint and the root action it runs. It holds no behaviour of its own; what an
// action does is the root's.

import type { ActionId } from "../../app/actions/rootActions";
import type { HintPart } from "./hints";

/** The root's flags that decide whether an item can run or shows a tick. */
export interface MenuFlags {
  canUndo: boolean;
  canRedo: boolean;
  snapToGrid: boolean;
  alignmentGuides: boolean;
}

export type MenuEntry =
  | { kind: "item"; label: string; hint: readonly HintPart[]; action: ActionId; enabledWhen?: keyof MenuFlags }
  | { kind: "check"; label: string; hint: readonly HintPart[]; action: ActionId; checkedWhen: keyof MenuFlags }
  | { kind: "label"; label: string }
  | { kind: "separator" };

export interface MenuSpec {
  title: string;
  /** The panel's width class. */
  width: string;
  entries: readonly MenuEntry[];
}

const SEPARATOR: MenuEntry = { kind: "separator" };

export const TOP_BAR_MENUS: readonly MenuSpec[] = [
  {
    title: "File",
    width: "w-48",
    entries: [
      { kind: "item", label: "New Project", hint: ["Mod", "N"], action: "newProject" },
      SEPARATOR,
      { kind: "label", label: "Export" },
      { kind: "item", label: "PDF", hint: ["Mod", "Shift", "P"], action: "exportPdf" },
      { kind: "item", label: "PDF Report", hint: ["Mod", "⌥P"], action: "exportPdfReport" },
      { kind: "item", label: "PNG", hint: ["Mod", "Shift", "N"], action: "exportPng" },
      { kind: "item", label: "SVG", hint: ["Mod", "Shift", "V"], action: "exportSvg" },
      { kind: "item", label: "Export Project", hint: ["Mod", "Shift", "E"], action: "exportProject" },
      { kind: "item", label: "Import Project", hint: ["Mod", "Shift", "I"], action: "importProject" },
      SEPARATOR,
      { kind: "item", label: "Search", hint: ["Mod", "F"], action: "search" },
    ],
  },
  {
    title: "Edit",
    width: "w-48",
    entries: [
      { kind: "item", label: "Undo", hint: ["Mod", "Z"], action: "undo", enabledWhen: "canUndo" },
      { kind: "item", label: "Redo", hint: ["Mod", "Shift", "Z"], action: "redo", enabledWhen: "canRedo" },
    ],
  },
  {
    title: "View",
    width: "w-56",
    entries: [
      { kind: "item", label: "Select All", hint: ["Mod", "A"], action: "selectAll" },
      { kind: "item", label: "Deselect All", hint: ["Esc"], action: "deselectAll" },
      SEPARATOR,
      { kind: "item", label: "Toggle Critical Path", hint: ["Mod", "⌥C"], action: "toggleCritical" },
      { kind: "item", label: "Toggle Privilege Shield", hint: ["Mod", "⌥P"], action: "togglePrivilege" },
      { kind: "check", label: "Snap to Grid", hint: ["Mod", "⌥G"], action: "toggleSnap", checkedWhen: "snapToGrid" },
      {
        kind: "check",
        label: "Alignment Guides",
        hint: ["Mod", "Shift", "G"],
        action: "toggleAlignmentGuides",
        checkedWhen: "alignmentGuides",
      },
      SEPARATOR,
      { kind: "item", label: "Zoom In", hint: ["Mod", "+"], action: "zoomIn" },
      { kind: "item", label: "Zoom Out", hint: ["Mod", "-"], action: "zoomOut" },
      { kind: "item", label: "Zoom to Fit", hint: ["Mod", "0"], action: "zoomFit" },
      SEPARATOR,
      { kind: "item", label: "Toggle Sidebar", hint: ["Mod", "Shift", "S"], action: "toggleSidebar" },
      { kind: "item", label: "Toggle Inspector", hint: ["Mod", "I"], action: "toggleInspector" },
    ],
  },
  {
    title: "Help",
    width: "w-48",
    entries: [
      { kind: "item", label: "Keyboard Shortcuts", hint: ["?"], action: "showShortcuts" },
      { kind: "item", label: "Search Help", hint: ["Mod", "Shift", "/"], action: "showSearchHelp" },
    ],
  },
];
