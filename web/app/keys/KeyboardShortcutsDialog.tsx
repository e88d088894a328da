// The shortcuts dialog: the shortcut table in a grid of groups, each key as a small cap in
// this platform's names. It only shows the table; it never binds or handles a key.

import { Dialog, DialogContent, DialogHeader } from "../../ui";
import { isMac } from "../platform";
import { keyCapLabel, shortcutGroups, type ShortcutItem } from "./shortcutGroups";

export interface KeyboardShortcutsDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
}

function KeyCap({ name }: { name: string }) {
  return (
    <kbd className="min-w-5 rounded border border-border-color bg-bg-secondary px-1.5 py-0.5 text-center font-mono text-xs shadow-sm">
      {keyCapLabel(name, isMac)}
    </kbd>
  );
}

function ShortcutRow({ item }: { item: ShortcutItem }) {
  return (
    <li className="flex items-center justify-between gap-4">
      <span className="text-sm text-text-primary">{item.description}</span>
      <span className="flex shrink-0 gap-1">
        {item.keys.map((name) => (
          <KeyCap key={name} name={name} />
        ))}
      </span>
    </li>
  );
}

export function KeyboardShortcutsDialog({ open, onOpenChange }: KeyboardShortcutsDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      {/* Scrolls rather than running off a short window. */}
      <DialogContent className="max-h-[90vh] w-[90vw] max-w-[1152px] overflow-y-auto">
        <DialogHeader title="Keyboard Shortcuts" description="Boost your workflow with these shortcuts." />
        <div className="grid grid-cols-3 gap-x-12 gap-y-10 min-[1280px]:grid-cols-4">
          {shortcutGroups.map((group) => (
            <section key={group.title} aria-label={group.title}>
              <h3 className="text-xs font-semibold uppercase tracking-wider text-text-secondary">{group.title}</h3>
              <ul className="mt-3 flex flex-col gap-2">
                {group.items.map((item) => (
                  <ShortcutRow key={item.description} item={item} />
                ))}
              </ul>
            </section>
          ))}
        </div>
      </DialogContent>
    </Dialog>
  );
}
