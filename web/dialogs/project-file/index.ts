// The project file: the export dialog, saving the current project as a file and importing
// such a file as a new project. Everything outside the page reaches them through ports.

export { ExportProjectDialog, type ExportProjectDialogProps } from "./ExportProjectDialog";
export { defaultBundleOptions, type BundleOptions } from "./bundleOptions";
export { saveProjectBundle } from "./saveProjectBundle";
export { importProjectBundle } from "./importProjectBundle";
export type { ImportBundlePorts, SaveBundlePorts } from "./ports";
