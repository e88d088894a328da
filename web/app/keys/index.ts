// The page's keyboard shortcuts: the hook the root calls with its actions, the rule table it
// reads, and the shortcuts dialog with its table. Nothing here knows the stores or the map.

export { SHORTCUT_ACTIONS, SHORTCUT_RULES, actionsForKey, type KeyPress, type ShortcutAction, type ShortcutRule } from "./shortcutRules";
export { useKeyboardShortcuts, type ShortcutHandlers } from "./useKeyboardShortcuts";
export {
  shortcutGroups,
  keyCapLabel,
  shortcutKeys,
  shortcutText,
  type ShortcutGroup,
  type ShortcutItem,
} from "./shortcutGroups";
export { KeyboardShortcutsDialog, type KeyboardShortcutsDialogProps } from "./KeyboardShortcutsDialog";
