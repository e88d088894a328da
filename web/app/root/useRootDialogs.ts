// The open state of the root's dialogs and of the panels' folds, in memory only: it never
// stores them.

import { useState } from "react";
import type { FileNode, Id } from "../types";

export function useRootDialogs() {
  const [missingNode, setMissingNode] = useState<FileNode | null>(null);
  const [removalRequest, setRemovalRequest] = useState<Id[] | null>(null);
  const [removalOpen, setRemovalOpen] = useState(false);
  const [dotFileNoticeOpen, setDotFileNoticeOpen] = useState(false);
  const [preferencesOpen, setPreferencesOpen] = useState(false);
  const [exportBusy, setExportBusy] = useState(false);
  const [importBusy, setImportBusy] = useState(false);
  const [sidebarCollapsed, setSidebarCollapsed] = useState(false);
  const [inspectorCollapsed, setInspectorCollapsed] = useState(false);
  return {
    missingNode,
    setMissingNode,
    removalRequest,
    setRemovalRequest,
    removalOpen,
    setRemovalOpen,
    dotFileNoticeOpen,
    setDotFileNoticeOpen,
    preferencesOpen,
    setPreferencesOpen,
    exportBusy,
    setExportBusy,
    importBusy,
    setImportBusy,
    sidebarCollapsed,
    setSidebarCollapsed,
    inspectorCollapsed,
    setInspectorCollapsed,
  };
}
