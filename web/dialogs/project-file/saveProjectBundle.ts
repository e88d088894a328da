// Saves the current project as a project file: has the native side make the bundle and keep
// it, lets the user pick the path and has the bundle written there as two-space JSON. The
// bundle, tens of megabytes of file contents, never comes into the page. It reports its own
// failures and never throws; the processing flag is cleared however it ends.

import type { BundleOptions } from "./bundleOptions";
import { projectFileName } from "./projectNames";
import type { FileFilter, KeptBundle, SaveBundlePorts } from "./ports";

export const PROJECT_FILTER: FileFilter = { name: "Corvanta Project", extensions: ["corvanta"] };
export const NO_PROJECT_TEXT = "No project selected.";
export const EXPORT_FAILED_TEXT = "Export project failed. Please try again.";

export async function saveProjectBundle(ports: SaveBundlePorts, options: BundleOptions): Promise<void> {
  const project = ports.currentProject();
  if (!project) {
    ports.alert(NO_PROJECT_TEXT);
    return;
  }
  ports.setProcessing(true);
  ports.closeDialog();
  let unwritten: KeptBundle | null = null;
  try {
    await ports.nextFrame();
    const bundle = await ports.keepProjectBundle({
      projectId: project.id,
      includeLabels: options.includeLabels,
      includeTags: options.includeTags,
      includeNotes: options.includeNotes,
    });
    unwritten = bundle;
    const downloads = await ports.downloadDir();
    const name = projectFileName(project.name);
    const defaultPath = downloads ? await ports.join(downloads, name) : name;
    const chosen = await ports.saveDialog({ defaultPath, filters: [PROJECT_FILTER] });
    if (!chosen) return;
    unwritten = null;
    await ports.writeKeptBundle(chosen, bundle);
  } catch (error) {
    console.error("[export-project] failed", error);
    ports.alert(EXPORT_FAILED_TEXT);
  } finally {
    if (unwritten) ports.releaseKeptBundle(unwritten).catch(() => undefined);
    ports.setProcessing(false);
  }
}
