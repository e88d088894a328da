// The panels around the map as the root uses them. Each panel takes what it shows through
// its props and never reaches into a store; only the theme switch reads and sets the theme
// preference, which is its own state.

export { StatusBar, type StatusBarProps } from "./StatusBar";
export { TopBar, ThemeToggle, SEARCH_INPUT_ID, type TopBarProps, type TopBarSearchProps } from "./topbar";
export {
  InspectorPanel,
  type InspectorPanelProps,
  type RegisterPendingSave,
  type ViewToggles,
} from "./inspector";
export * from "./sidebar";
