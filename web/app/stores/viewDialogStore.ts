// Which view dialog is open, for which folder node, and whether its generate command runs,
// in memory only. Each opening has its own number, so that the answer of a command sent
// from an earlier opening never closes a later one.

import { create } from "zustand";
import type { FileNode } from "../types";

export type ViewKind = "timeline" | "tree";

export interface ViewDialogSlot {
  open: boolean;
  folder: FileNode | null;
  generating: boolean;
  opening: number;
}

export interface ViewDialogState {
  timeline: ViewDialogSlot;
  tree: ViewDialogSlot;
  /** Opens the dialog for the folder node; answers the number of this opening. */
  show(kind: ViewKind, folder: FileNode): number;
  /** Closes the dialog and forgets its folder node. */
  close(kind: ViewKind): void;
  /** Closes the dialog only while it is still the given opening. */
  closeOpening(kind: ViewKind, opening: number): void;
  setGenerating(kind: ViewKind, opening: number, generating: boolean): void;
}

const CLOSED: ViewDialogSlot = { open: false, folder: null, generating: false, opening: 0 };

export const useViewDialogStore = create<ViewDialogState>()((set, get) => ({
  timeline: CLOSED,
  tree: CLOSED,

  show(kind, folder) {
    const opening = get()[kind].opening + 1;
    set({ [kind]: { open: true, folder, generating: false, opening } });
    return opening;
  },
  close(kind) {
    const slot = get()[kind];
    if (!slot.open && slot.folder === null) return;
    set({ [kind]: { ...slot, open: false, folder: null, generating: false } });
  },
  closeOpening(kind, opening) {
    if (get()[kind].opening === opening) get().close(kind);
  },
  setGenerating(kind, opening, generating) {
    const slot = get()[kind];
    if (slot.opening !== opening || !slot.open) return;
    set({ [kind]: { ...slot, generating } });
  },
}));
