// Which root action each rule of the keyboard hook runs. Zoom in and out are left to the
// map canvas, which steps about the pointer itself: one press, one zoom step.

import type { ShortcutAction, ShortcutHandlers } from "../keys";
import type { ActionId, RootActions } from "./rootActions";

export const KEY_ACTIONS: { readonly [Key in ShortcutAction]: ActionId | null } = {
  NEW_PROJECT: "newProject",
  SELECT_ALL: "selectAll",
  DESELECT: "deselectAll",
  DELETE: "delete",
  SEARCH: "search",
  TOGGLE_SIDEBAR: "toggleSidebar",
  TOGGLE_INSPECTOR: "toggleInspector",
  SHOW_SHORTCUTS: "showShortcuts",
  SHOW_SEARCH_HELP: "showSearchHelp",
  UNDO: "undo",
  REDO: "redo",
  ZOOM_IN: null,
  ZOOM_OUT: null,
  ZOOM_FIT: "zoomFit",
  TOGGLE_CRITICAL: "toggleCritical",
  TOGGLE_PRIVILEGE: "togglePrivilege",
  TOGGLE_ALIGN: "toggleAlignmentGuides",
};

/** The hook's handlers: each rule's action, none where the rule's key is the canvas's. */
export function keyHandlers(actions: RootActions): ShortcutHandlers {
  const handlers: ShortcutHandlers = {};
  for (const [key, id] of Object.entries(KEY_ACTIONS) as [ShortcutAction, ActionId | null][]) {
    if (id) handlers[key] = actions[id].perform;
  }
  return handlers;
}
