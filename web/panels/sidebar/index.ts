// The project sidebar and the project dialogs as the root uses them. They take what they
// show through their props and never reach into a store.

export { ProjectSidebar, type ProjectSidebarProps } from "./ProjectSidebar";
export { formatUpdatedAt } from "./formatUpdatedAt";
