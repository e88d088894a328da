// The form that creates or renames a project. It refuses a blank name itself and sends
// nothing then; a failed submission keeps the dialog open with the command's error text,
// so a failure never looks like success.

import { useEffect, useId, useRef, useState, type FormEvent, type KeyboardEvent } from "react";
import { Button, Dialog, DialogContent, DialogHeader, Input, Textarea } from "../../ui";
import type { Project } from "../../app/types";
import { errorText } from "./errorText";

export interface ProjectFormValues {
  /** Trimmed, never empty. */
  name: string;
  /** Trimmed; absent when empty. */
  description?: string;
}

export interface ProjectFormDialogProps {
  mode: "create" | "rename";
  open: boolean;
  onOpenChange(open: boolean): void;
  initial?: Pick<Project, "id" | "name" | "description"> | null;
  onSubmit(values: ProjectFormValues): Promise<unknown>;
}

const TEXTS = {
  create: { title: "Create project", description: "Name your canvas and optionally add context.", submit: "Create" },
  rename: { title: "Rename project", description: "Update the project name or add more context.", submit: "Save" },
} as const;

export const NAME_REQUIRED = "Project name is required";

const LABEL = "text-sm dark:text-[#e2e8f0]";

export function ProjectFormDialog({ mode, open, onOpenChange, initial, onSubmit }: ProjectFormDialogProps) {
  const texts = TEXTS[mode];
  const initialName = mode === "rename" ? (initial?.name ?? "") : "";
  const initialDescription = mode === "rename" ? (initial?.description ?? "") : "";
  const [name, setName] = useState(initialName);
  const [description, setDescription] = useState(initialDescription);
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // A second Enter before the disabled button has rendered must not send twice.
  const inFlight = useRef(false);
  const nameId = useId();
  const descriptionId = useId();

  useEffect(() => {
    if (!open) return;
    setName(initialName);
    setDescription(initialDescription);
    // A failure that arrived after the user had closed the dialog is not shown on the next opening.
    setError(null);
  }, [open, initialName, initialDescription, initial?.id]);

  const closeByUser = (next: boolean) => {
    if (!next) setError(null);
    onOpenChange(next);
  };

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (inFlight.current) return;
    const trimmedName = name.trim();
    if (trimmedName === "") {
      setError(NAME_REQUIRED);
      return;
    }
    const trimmedDescription = description.trim();
    const values: ProjectFormValues =
      trimmedDescription === "" ? { name: trimmedName } : { name: trimmedName, description: trimmedDescription };
    inFlight.current = true;
    setSubmitting(true);
    setError(null);
    try {
      await onSubmit(values);
      setName(initialName);
      setDescription(initialDescription);
      setError(null);
      onOpenChange(false);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      inFlight.current = false;
      setSubmitting(false);
    }
  };

  const onNameKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void submit();
  };

  return (
    <Dialog open={open} onOpenChange={closeByUser}>
      <DialogContent>
        <DialogHeader title={texts.title} description={texts.description} />
        <form className="flex flex-col gap-4" onSubmit={(event) => void submit(event)} noValidate>
          <div className="flex flex-col gap-2">
            <label htmlFor={nameId} className={LABEL}>
              Project name
            </label>
            <Input
              id={nameId}
              autoFocus
              value={name}
              placeholder="e.g. Discovery Responses"
              onChange={(event) => setName(event.target.value)}
              onKeyDown={onNameKeyDown}
            />
          </div>
          <div className="flex flex-col gap-2">
            <label htmlFor={descriptionId} className={LABEL}>
              Description (optional)
            </label>
            <Textarea
              id={descriptionId}
              rows={4}
              value={description}
              placeholder="Add helpful context for this canvas..."
              onChange={(event) => setDescription(event.target.value)}
            />
          </div>
          {error ? (
            <p role="alert" className="text-sm text-[#fca5a5]">
              {error}
            </p>
          ) : null}
          <div className="flex justify-end gap-2">
            <Button type="button" variant="ghost" onClick={() => closeByUser(false)}>
              Cancel
            </Button>
            <Button type="submit" variant="primary" disabled={submitting}>
              {submitting ? "Saving..." : texts.submit}
            </Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
