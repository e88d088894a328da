// The entries of the top bar's File, Edit, View and Help menus, in order, as data: each item's
// label, the shortcuts table's row its key hint comes from and the root action it runs. It
// holds no behaviour of its own; what an action does is the root's.

import type { ActionId } from "../../app/actions/rootActions";
import type { HintName } from "./hints";

/** The root's flags that decide whether an item can run or shows a tick. */
export interface MenuFlags {
  canUndo: boolean;
  canRedo: boolean;
  snapToGrid: boolean;
  alignmentGuides: boolean;
}

export type MenuEntry =
  | { kind: "item"; label: string; hint: HintName; action: ActionId; enabledWhen?: keyof MenuFlags }
  | { kind: "check"; label: string; hint: HintName; action: ActionId; checkedWhen: keyof MenuFlags }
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
      { kind: "item", label: "New Project", hint: "New Project", action: "newProject" },
      SEPARATOR,
      { kind: "label", label: "Export" },
      { kind: "item", label: "PDF", hint: "Export PDF", action: "exportPdf" },
      { kind: "item", label: "PDF Report", hint: "Export PDF Report", action: "exportPdfReport" },
      { kind: "item", label: "PNG", hint: "Export PNG", action: "exportPng" },
      { kind: "item", label: "SVG", hint: "Export SVG", action: "exportSvg" },
      { kind: "item", label: "Export Project", hint: "Export Project", action: "exportProject" },
      { kind: "item", label: "Import Project", hint: "Import Project", action: "importProject" },
      SEPARATOR,
      { kind: "item", label: "Search", hint: "Search", action: "search" },
    ],
  },
  {
    title: "Edit",
    width: "w-48",
    entries: [
      { kind: "item", label: "Undo", hint: "Undo", action: "undo", enabledWhen: "canUndo" },
      { kind: "item", label: "Redo", hint: "Redo", action: "redo", enabledWhen: "canRedo" },
    ],
  },
  {
    title: "View",
    width: "w-56",
    entries: [
      { kind: "item", label: "Select All", hint: "Select All", action: "selectAll" },
      { kind: "item", label: "Deselect All", hint: "Deselect All", action: "deselectAll" },
      SEPARATOR,
      { kind: "item", label: "Toggle Critical Path", hint: "Toggle Critical Path", action: "toggleCritical" },
      { kind: "item", label: "Toggle Privilege Shield", hint: "Toggle Privilege Shield", action: "togglePrivilege" },
      { kind: "check", label: "Snap to Grid", hint: "Snap to Grid", action: "toggleSnap", checkedWhen: "snapToGrid" },
      {
        kind: "check",
        label: "Alignment Guides",
        hint: "Alignment Guides",
        action: "toggleAlignmentGuides",
        checkedWhen: "alignmentGuides",
      },
      SEPARATOR,
      { kind: "item", label: "Zoom In", hint: "Zoom In", action: "zoomIn" },
      { kind: "item", label: "Zoom Out", hint: "Zoom Out", action: "zoomOut" },
      { kind: "item", label: "Zoom to Fit", hint: "Zoom to Fit", action: "zoomFit" },
      SEPARATOR,
      { kind: "item", label: "Toggle Sidebar", hint: "Toggle Sidebar", action: "toggleSidebar" },
      { kind: "item", label: "Toggle Inspector", hint: "Toggle Inspector", action: "toggleInspector" },
    ],
  },
  {
    title: "Help",
    width: "w-48",
    entries: [
      { kind: "item", label: "Keyboard Shortcuts", hint: "Keyboard Shortcuts", action: "showShortcuts" },
      { kind: "item", label: "Search Help", hint: "Search Help", action: "showSearchHelp" },
    ],
  },
];
