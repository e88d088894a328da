// The panels around the map as the root uses them. Each panel takes what it shows through
// its props and never reaches into a store.

export { StatusBar, type StatusBarProps } from "./StatusBar";
export {
  InspectorPanel,
  type InspectorPanelProps,
  type RegisterPendingSave,
  type ViewToggles,
} from "./inspector";
