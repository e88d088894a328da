// The top bar's File, Edit, View and Help menus. Each item runs one root action by its id and
// shows its key hint; the menus keep no state beyond whether one is open.

import type { RootActions } from "../../app/actions/rootActions";
import {
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuShortcut,
  DropdownMenuTrigger,
} from "../../ui";
import { hintText } from "./hints";
import { TOP_BAR_MENUS, type MenuEntry, type MenuFlags, type MenuSpec } from "./menuEntries";

export interface AppMenusProps {
  actions: RootActions;
  flags: MenuFlags;
  /** Whether the hints use the Mac's glyphs. */
  mac: boolean;
}

function Entry({ entry, actions, flags, mac }: AppMenusProps & { entry: MenuEntry }) {
  switch (entry.kind) {
    case "separator":
      return <DropdownMenuSeparator />;
    case "label":
      return <DropdownMenuLabel className="text-xs uppercase text-text-secondary">{entry.label}</DropdownMenuLabel>;
    case "check":
      return (
        <DropdownMenuCheckboxItem
          checked={flags[entry.checkedWhen]}
          onCheckedChange={() => actions[entry.action].perform()}
        >
          {entry.label}
          <DropdownMenuShortcut>{hintText(entry.hint, mac)}</DropdownMenuShortcut>
        </DropdownMenuCheckboxItem>
      );
    case "item":
      return (
        <DropdownMenuItem
          disabled={entry.enabledWhen ? !flags[entry.enabledWhen] : false}
          onSelect={() => actions[entry.action].perform()}
        >
          {entry.label}
          <DropdownMenuShortcut>{hintText(entry.hint, mac)}</DropdownMenuShortcut>
        </DropdownMenuItem>
      );
  }
}

function AppMenu({ menu, ...props }: AppMenusProps & { menu: MenuSpec }) {
  // Not modal: an item may move the focus out of the menu (into the search field or a
  // dialog), and a menu that is not modal leaves it there when it closes.
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger className="uppercase text-text-secondary outline-none hover:text-text-primary data-[state=open]:text-text-primary">
        {menu.title}
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" className={menu.width}>
        {menu.entries.map((entry, index) => (
          <Entry key={index} entry={entry} {...props} />
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

export function AppMenus(props: AppMenusProps) {
  return (
    <>
      {TOP_BAR_MENUS.map((menu) => (
        <AppMenu key={menu.title} menu={menu} {...props} />
      ))}
    </>
  );
}
