// The inspector as the root uses it: the panel, its props, and the helpers that write a
// node's size, time, kind and tags. It takes everything through its props and never
// reaches into a store.

export { InspectorPanel, type InspectorPanelProps } from "./InspectorPanel";
export { SAVE_DELAY_MS, type RegisterPendingSave } from "./delayedSave";
export { fileTypeEmoji, formatBytes, formatDateTime } from "./format";
export { parseTags, TAG_PATTERN } from "./tags";
export { MetadataRow, type MetadataRowProps } from "./MetadataRow";
export { CollapsibleSection, type CollapsibleSectionProps } from "./CollapsibleSection";
export type { ViewToggles } from "./ProjectDetails";
