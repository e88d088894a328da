// The current project's notes, saved a second after the last edit. The owner gives it a new
// instance for each project, so a pending save goes on for the project it was typed in.
// A changed stored text replaces the field only while no newer edit of the field waits, so
// the answer to an older save never takes back what was typed since.

import { useEffect, useRef, useState } from "react";
import type { Id } from "../../app/types";
import { Textarea } from "../../ui";
import type { RegisterPendingSave } from "./delayedSave";
import { StatusLine } from "./StatusLine";
import { useFieldSave } from "./useFieldSave";

export interface ProjectNotesProps {
  projectId: Id;
  storedNotes: string | null;
  onUpdateProjectNotes(projectId: Id, notes: string): Promise<unknown>;
  registerPendingSave: RegisterPendingSave;
}

export function ProjectNotes({ projectId, storedNotes, onUpdateProjectNotes, registerPendingSave }: ProjectNotesProps) {
  const [text, setText] = useState(() => storedNotes ?? "");
  const save = useFieldSave(registerPendingSave);
  const shown = useRef(text);
  shown.current = text;
  const { waiting, setStatus } = save;

  useEffect(() => {
    const stored = storedNotes ?? "";
    if (stored === shown.current || waiting()) return;
    setText(stored);
    setStatus("idle");
  }, [storedNotes, waiting, setStatus]);

  const edit = (next: string) => {
    setText(next);
    save.schedule(() => onUpdateProjectNotes(projectId, next));
  };

  return (
    <div>
      <Textarea
        data-testid="project-notes"
        placeholder="Notes for this project..."
        value={text}
        onChange={(event) => edit(event.target.value)}
        className="h-32 resize-y"
      />
      <StatusLine status={save.status} testId="project-notes-status" />
    </div>
  );
}
