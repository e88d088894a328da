// Saves the current project as a project file: asks the native side for the bundle, lets
// the user pick the path and writes the bundle there as two-space JSON, a piece at a time. It reports its own
// failures and never throws; the processing flag is cleared however it ends.

import type { BundleOptions } from "./bundleOptions";
import { prettyJsonPieces } from "./prettyJson";
import { projectFileName } from "./projectNames";
import type { FileFilter, SaveBundlePorts } from "./ports";

export const PROJECT_FILTER: FileFilter = { name: "Corvanta Project", extensions: ["corvanta"] };
export const NO_PROJECT_TEXT = "No project selected.";
export const EXPORT_FAILED_TEXT = "Export project failed. Please try again.";

/**
 * The project file's text, a piece at a time: two-space JSON, members in the order the
 * command gave them, no final line break.
 */
export function projectFilePieces(bundle: unknown): Iterable<string> {
  return prettyJsonPieces(bundle);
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
    await ports.writeTextFile(chosen, projectFilePieces(bundle));
  } catch (error) {
    console.error("[export-project] failed", error);
    ports.alert(EXPORT_FAILED_TEXT);
  } finally {
    ports.setProcessing(false);
  }
}
