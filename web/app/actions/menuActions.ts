// Which root action each custom item of the native menu runs. The items' ids and events
// come from the command contract; the names of the actions are the root's own.

import type { MenuItemId } from "@contract";
import type { ActionId } from "./rootActions";

export const MENU_ACTIONS: { readonly [Item in MenuItemId]: ActionId } = {
  new_project: "newProject",
  export_pdf: "exportPdf",
  export_pdf_report: "exportPdfReport",
  export_png: "exportPng",
  export_svg: "exportSvg",
  export_project: "exportProject",
  import_project: "importProject",
  search: "search",
  undo: "undo",
  redo: "redo",
  select_all: "selectAll",
  deselect_all: "deselectAll",
  toggle_critical: "toggleCritical",
  toggle_privilege: "togglePrivilege",
  snap_to_grid: "toggleSnap",
  toggle_align_guides: "toggleAlignmentGuides",
  zoom_in: "zoomIn",
  zoom_out: "zoomOut",
  zoom_fit: "zoomFit",
  toggle_sidebar: "toggleSidebar",
  toggle_inspector: "toggleInspector",
  shortcuts: "showShortcuts",
  search_help: "showSearchHelp",
};
