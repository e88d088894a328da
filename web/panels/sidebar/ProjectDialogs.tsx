// The three project dialogs, mounted at once: create, rename and delete. Each closes only
// after its action succeeded; a failure stays in its dialog for the user to read.

import type { Id, Project } from "../../app/types";
import { DeleteProjectDialog } from "./DeleteProjectDialog";
import { ProjectFormDialog, type ProjectFormValues } from "./ProjectFormDialog";

export interface ProjectDialogsProps {
  createOpen: boolean;
  onCloseCreate(): void;
  renameTarget: Project | null;
  onCloseRename(): void;
  deleteTarget: Project | null;
  onCloseDelete(): void;
  onCreate(values: ProjectFormValues): Promise<unknown>;
  onRename(id: Id, values: ProjectFormValues): Promise<unknown>;
  onDelete(id: Id): Promise<unknown>;
}

export function ProjectDialogs(props: ProjectDialogsProps) {
  const { createOpen, onCloseCreate, renameTarget, onCloseRename, deleteTarget, onCloseDelete } = props;
  const closeWith = (close: () => void) => (open: boolean) => {
    if (!open) close();
  };
  return (
    <>
      <ProjectFormDialog mode="create" open={createOpen} onOpenChange={closeWith(onCloseCreate)} onSubmit={props.onCreate} />
      <ProjectFormDialog
        mode="rename"
        open={renameTarget !== null}
        initial={renameTarget}
        onOpenChange={closeWith(onCloseRename)}
        onSubmit={async (values) => {
          if (renameTarget) await props.onRename(renameTarget.id, values);
        }}
      />
      <DeleteProjectDialog
        open={deleteTarget !== null}
        project={deleteTarget}
        onOpenChange={closeWith(onCloseDelete)}
        onConfirm={async () => {
          if (deleteTarget) await props.onDelete(deleteTarget.id);
        }}
      />
    </>
  );
}
