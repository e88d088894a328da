// Which of the root's dialogs and busy overlays are open and which panels are folded, in
// memory only: it never stores them. Actions and panels open and close them here.

import { create } from "zustand";
import type { FileNode, Id, Project } from "../types";

export interface DialogState {
  missingNode: FileNode | null;
  removalRequest: Id[] | null;
  removalOpen: boolean;
  dotFileNoticeOpen: boolean;
  preferencesOpen: boolean;
  createProjectOpen: boolean;
  renameTarget: Project | null;
  deleteTarget: Project | null;
  shortcutsOpen: boolean;
  searchHelpOpen: boolean;
  exportBusy: boolean;
  importBusy: boolean;
  sidebarCollapsed: boolean;
  inspectorCollapsed: boolean;

  setMissingNode(node: FileNode | null): void;
  /** Asks to remove the nodes through the removal confirmation; nothing for no ids. */
  requestRemoval(ids: readonly Id[]): void;
  setRemovalOpen(open: boolean): void;
  setDotFileNoticeOpen(open: boolean): void;
  setPreferencesOpen(open: boolean): void;
  setCreateProjectOpen(open: boolean): void;
  setRenameTarget(project: Project | null): void;
  setDeleteTarget(project: Project | null): void;
  setShortcutsOpen(open: boolean): void;
  setSearchHelpOpen(open: boolean): void;
  /** The processing flag that map and project exports share; the busy overlay reads it. */
  setExportBusy(busy: boolean): void;
  setImportBusy(busy: boolean): void;
  setSidebarCollapsed(collapsed: boolean): void;
  setInspectorCollapsed(collapsed: boolean): void;
}

export const useDialogStore = create<DialogState>()((set) => ({
  missingNode: null,
  removalRequest: null,
  removalOpen: false,
  dotFileNoticeOpen: false,
  preferencesOpen: false,
  createProjectOpen: false,
  renameTarget: null,
  deleteTarget: null,
  shortcutsOpen: false,
  searchHelpOpen: false,
  exportBusy: false,
  importBusy: false,
  sidebarCollapsed: false,
  inspectorCollapsed: false,

  setMissingNode: (missingNode) => set({ missingNode }),
  requestRemoval(ids) {
    if (ids.length === 0) return;
    set({ removalRequest: [...ids], removalOpen: true });
  },
  setRemovalOpen: (removalOpen) => set({ removalOpen }),
  setDotFileNoticeOpen: (dotFileNoticeOpen) => set({ dotFileNoticeOpen }),
  setPreferencesOpen: (preferencesOpen) => set({ preferencesOpen }),
  setCreateProjectOpen: (createProjectOpen) => set({ createProjectOpen }),
  setRenameTarget: (renameTarget) => set({ renameTarget }),
  setDeleteTarget: (deleteTarget) => set({ deleteTarget }),
  setShortcutsOpen: (shortcutsOpen) => set({ shortcutsOpen }),
  setSearchHelpOpen: (searchHelpOpen) => set({ searchHelpOpen }),
  setExportBusy: (exportBusy) => set({ exportBusy }),
  setImportBusy: (importBusy) => set({ importBusy }),
  setSidebarCollapsed: (sidebarCollapsed) => set({ sidebarCollapsed }),
  setInspectorCollapsed: (inspectorCollapsed) => set({ inspectorCollapsed }),
}));
