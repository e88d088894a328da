// The question asked before a project is deleted. It confirms only for a given project,
// never twice for a double press, and a failed deletion keeps it open with the command's
// error text.

import { useEffect, useRef, useState } from "react";
import { Button, Dialog, DialogContent, DialogHeader } from "../../ui";
import type { Project } from "../../app/types";
import { errorText } from "./errorText";

export interface DeleteProjectDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  project?: Pick<Project, "id" | "name"> | null;
  onConfirm(): Promise<unknown>;
}

export function DeleteProjectDialog({ open, onOpenChange, project, onConfirm }: DeleteProjectDialogProps) {
  const [deleting, setDeleting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const inFlight = useRef(false);

  useEffect(() => {
    if (open) setError(null);
  }, [open, project?.id]);

  const closeByUser = (next: boolean) => {
    if (!next) setError(null);
    onOpenChange(next);
  };

  const confirm = async () => {
    if (!project || inFlight.current) return;
    inFlight.current = true;
    setDeleting(true);
    setError(null);
    try {
      await onConfirm();
      onOpenChange(false);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      inFlight.current = false;
      setDeleting(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={closeByUser}>
      <DialogContent>
        <DialogHeader
          title="Delete project"
          description="This will remove all files and relationships. Original files in Finder/Explorer won't be affected."
        />
        <div className="flex flex-col gap-4">
          <p className="text-sm text-text-secondary dark:text-[#cbd5e1]">
            You're about to delete{" "}
            <span className="font-semibold text-text-primary dark:text-white">{project?.name ?? "this project"}</span>.
          </p>
          {error ? (
            <p role="alert" className="text-sm text-[#fca5a5]">
              {error}
            </p>
          ) : null}
          <div className="flex justify-end gap-2">
            <Button variant="ghost" onClick={() => closeByUser(false)}>
              Cancel
            </Button>
            <Button variant="outline" disabled={deleting} onClick={() => void confirm()}>
              {deleting ? "Deleting..." : "Delete"}
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
