// The project file's ports filled with the real platform calls, commands and stores. It
// only connects; every rule lives with the save and the import.

import type { ImportBundlePorts, SaveBundlePorts } from "../../dialogs/project-file";
import { releaseKeptAnswer } from "../bridge";
import { commands, keepAnswer } from "../commands";
import { dialog, fs, path } from "../plugins";
import { useDialogStore } from "../stores/dialogStore";
import { useNodeStore } from "../stores/nodeStore";
import { currentProject, useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { useViewStore } from "../stores/viewStore";
import { nextFrame } from "../../ui";
import { showAlert } from "./alerts";

export function saveBundlePorts(closeDialog: () => void): SaveBundlePorts {
  return {
    currentProject,
    keepProjectBundle: (args) => keepAnswer("export_project_bundle", args),
    downloadDir: () => path.downloadDir(),
    join: (...parts) => path.join(...parts),
    saveDialog: (options) => dialog.save(options),
    writeKeptBundle: (target, bundle) => fs.writeKeptJson(target, bundle),
    releaseKeptBundle: (bundle) => releaseKeptAnswer(bundle),
    setProcessing: (busy) => useDialogStore.getState().setExportBusy(busy),
    closeDialog,
    nextFrame,
    alert: showAlert,
  };
}

export function importBundlePorts(): ImportBundlePorts {
  const projects = () => useProjectStore.getState();
  const nodes = () => useNodeStore.getState();
  const relationships = () => useRelationshipStore.getState();
  return {
    openDialog: (options) => dialog.open<string | string[]>(options),
    join: (...parts) => path.join(...parts),
    readTextFile: (file) => fs.readTextFile(file),
    mkdir: (folder, options) => fs.mkdir(folder, options),
    writeFile: (file, bytes, options) => fs.writeFile(file, bytes, options),
    updateNodeNotesTags: (args) => commands.updateNodeNotesTags(args),
    projectNames: () => projects().projects.map((project) => project.name),
    createProject: (payload) => projects().createProject(payload),
    setCurrentProject: (id) => projects().setCurrentProject(id),
    updateProjectNotes: (id, notes) => projects().updateProjectNotes(id, notes),
    updateViewport: (id, viewport) => projects().updateViewport(id, viewport),
    showViewport: (id, viewport) => {
      if (projects().currentProjectId === id) useViewStore.getState().setViewport(viewport);
    },
    // The command alone, not the store: the map draws the new cards once, from the reload
    // that ends the import, instead of once for this answer and again for that reload.
    addNodes: (projectId, inputs) =>
      commands.addNodes({
        payload: { projectId, nodes: inputs.map(({ path, posX, posY, displayName }) => ({ path, posX, posY, displayName })) },
      }),
    replaceNode: (node) => nodes().replaceNode(node),
    createRelationship: (args) => relationships().createRelationship(args),
    loadNodes: (projectId) => nodes().loadNodes(projectId),
    loadRelationships: (projectId) => relationships().loadRelationships(projectId),
    setImporting: (busy) => useDialogStore.getState().setImportBusy(busy),
    alert: showAlert,
  };
}
