// The top bar as the root uses it: the bar itself, the theme switch, the search field's id
// and the shape of the search inputs. Helpers stay inside the folder.

export { TopBar, type TopBarProps, type TopBarSearchProps } from "./TopBar";
export { ThemeToggle } from "./ThemeToggle";
export { SEARCH_INPUT_ID } from "./SearchBox";
