// The project sidebar and the project dialogs as the root uses them. They take what they
// show through their props and never reach into a store.

export { ProjectSidebar, type ProjectSidebarProps } from "./ProjectSidebar";
export { ProjectDialogs, type ProjectDialogsProps } from "./ProjectDialogs";
export { ProjectFormDialog, type ProjectFormDialogProps, type ProjectFormValues } from "./ProjectFormDialog";
export { DeleteProjectDialog, type DeleteProjectDialogProps } from "./DeleteProjectDialog";
export { formatUpdatedAt } from "./formatUpdatedAt";
