// Saves the current project as a project file: asks the native side for the bundle, lets
// the user pick the path and writes the bundle there as two-space JSON. It reports its own
// failures and never throws; the processing flag is cleared however it ends.

import type { BundleOptions } from "./bundleOptions";
import { projectFileName } from "./projectNames";
import type { FileFilter, SaveBundlePorts } from "./ports";

export const PROJECT_FILTER: FileFilter = { name: "Corvanta Project", extensions: ["corvanta"] };
export const NO_PROJECT_TEXT = "No project selected.";
export const EXPORT_FAILED_TEXT = "Export project failed. Please try again.";

/** The project file's text: members in the order the command gave them, no final line break. */
export function projectFileText(bundle: unknown): string {
  return JSON.stringify(bundle, null, 2);
}

export async function saveProjectBundle(ports: SaveBundlePorts, options: BundleOptions): Promise<void> {
  const project = ports.currentProject();
  if (!project) {
    ports.alert(NO_PROJECT_TEXT);
    return;
  }
  ports.setProcessing(true);
  ports.closeDialog();
  try {
    await ports.nextFrame();
    const bundle = await ports.exportProjectBundle({
      projectId: project.id,
      includeLabels: options.includeLabels,
      includeTags: options.includeTags,
      includeNotes: options.includeNotes,
    });
    const downloads = await ports.downloadDir();
    const name = projectFileName(project.name);
    const defaultPath = downloads ? await ports.join(downloads, name) : name;
    const chosen = await ports.saveDialog({ defaultPath, filters: [PROJECT_FILTER] });
    if (!chosen) return;
    await ports.writeTextFile(chosen, projectFileText(bundle));
  } catch (error) {
    console.error("[export-project] failed", error);
    ports.alert(EXPORT_FAILED_TEXT);
  } finally {
    ports.setProcessing(false);
  }
}
