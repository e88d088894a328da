// The search's dialog as the root uses it.

export { SearchHelpDialog, type SearchHelpDialogProps } from "./SearchHelpDialog";
