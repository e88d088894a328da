// Shown for a node whose file is gone: where it was, and a way to its last known folder.
// It never opens a folder itself; the root's handler does.

import { FolderOpen, TriangleAlert } from "lucide-react";
import type { FileNode } from "../types";
import { Button, Dialog, DialogContent, DialogHeader } from "../../ui";

export interface FileNotFoundDialogProps {
  isOpen: boolean;
  onClose(): void;
  node: FileNode | null;
  onReveal?(node: FileNode): void;
}

export function FileNotFoundDialog({ isOpen, onClose, node, onReveal }: FileNotFoundDialogProps) {
  if (!node) return null;
  return (
    <Dialog open={isOpen} onOpenChange={(open) => (open ? undefined : onClose())}>
      <DialogContent className="max-w-[425px]">
        <div data-testid="file-not-found-dialog">
          <div className="mb-4 flex justify-center">
            <div className="flex h-16 w-16 items-center justify-center rounded-full bg-red-100 dark:bg-red-500/15">
              <TriangleAlert className="h-8 w-8 text-red-600 dark:text-red-400" aria-hidden="true" />
            </div>
          </div>
          <DialogHeader title="File Not Found" />
          <p className="text-sm text-text-primary">
            The file <strong>{node.fileName}</strong> could not be found at its original location.
          </p>
          <div className="my-3 break-all rounded-md border border-border-color bg-bg-secondary px-3 py-2 font-mono text-xs text-text-secondary dark:border-white/10">
            {node.filePath}
          </div>
          <p className="text-sm text-text-secondary">It may have been moved, renamed, or deleted.</p>
          <div className="mt-6 flex justify-end gap-2">
            <Button variant="ghost" data-testid="file-not-found-close" onClick={onClose}>
              Close
            </Button>
            {onReveal ? (
              <Button
                data-testid="file-not-found-reveal"
                className="gap-2 bg-accent-primary text-white"
                onClick={() => {
                  onReveal(node);
                  onClose();
                }}
              >
                <FolderOpen className="h-4 w-4" aria-hidden="true" />
                Open Last Known Folder
              </Button>
            ) : null}
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
