// The strip across the top of the window: the product name and the four menus, the search
// with its help button, filters and counter, and the theme switch. A pure view: it keeps no
// state, shows what the root passes and runs the root's actions by id.

import { CircleHelp } from "lucide-react";
import { memo } from "react";
import type { RootActions } from "../../app/actions/rootActions";
import { isMac } from "../../app/platform";
import { AppMenus } from "./AppMenus";
import type { MenuFlags } from "./menuEntries";
import { SearchBox, type SearchBoxProps } from "./SearchBox";
import { ThemeToggle } from "./ThemeToggle";

/** The search's part of the top bar's inputs, as the root's search hands them over. */
export type TopBarSearchProps = Partial<SearchBoxProps>;

export interface TopBarProps extends TopBarSearchProps, Partial<MenuFlags> {
  /** The root's actions; the menus and the help button run them. */
  actions: RootActions;
  /** Whether the hints use the Mac's glyphs; the platform's by default. */
  mac?: boolean;
}

const NO_TYPES: readonly string[] = [];
const NO_EXCLUDED: ReadonlySet<string> = new Set();

export const TopBar = memo(function TopBar(props: TopBarProps) {
  const { actions, mac = isMac } = props;
  const flags: MenuFlags = {
    canUndo: props.canUndo ?? false,
    canRedo: props.canRedo ?? false,
    snapToGrid: props.snapToGrid ?? false,
    alignmentGuides: props.alignmentGuides ?? true,
  };
  return (
    <header
      data-testid="top-bar"
      className="relative flex h-14 shrink-0 items-center rounded-xl border border-border-color bg-bg-secondary px-4 text-text-primary"
    >
      <nav className="flex items-center gap-4 text-xs uppercase tracking-[0.08em]">
        <span className="font-semibold">Corvanta</span>
        <AppMenus actions={actions} flags={flags} mac={mac} />
      </nav>
      <div className="absolute left-1/2 top-1/2 flex -translate-x-1/2 -translate-y-1/2 items-center gap-2">
        <button
          type="button"
          aria-label="Search help"
          title="Search help"
          onClick={() => actions.showSearchHelp.perform()}
          className="flex h-9 w-9 items-center justify-center rounded-lg text-text-secondary hover:bg-bg-tertiary hover:text-text-primary"
        >
          <CircleHelp className="h-4 w-4" aria-hidden="true" />
        </button>
        <SearchBox
          {...props}
          searchValue={props.searchValue ?? ""}
          availableFileTypes={props.availableFileTypes ?? NO_TYPES}
          excludedFileTypes={props.excludedFileTypes ?? NO_EXCLUDED}
          filterConnected={props.filterConnected ?? true}
          filterOrphaned={props.filterOrphaned ?? true}
        />
      </div>
      <div className="ml-auto flex items-center">
        <ThemeToggle />
      </div>
    </header>
  );
});
