// The two dialogs that ask how a folder's generated view is laid out. They take everything
// through props and never send a command or touch a store.

export { GenerateTimelineDialog, type GenerateTimelineDialogProps, type TimelineChoices, type TimelineSort } from "./GenerateTimelineDialog";
export { GenerateTreeDialog, type GenerateTreeDialogProps, type TreeChoices } from "./GenerateTreeDialog";
export type { ViewDirection } from "./DirectionPicker";
