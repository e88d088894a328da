// The search's filter menu behind the funnel: file types, nodes with and without
// relationships, and a way back to the defaults. It shows the filters it is given and calls
// back; it keeps none of them.

import { Funnel } from "lucide-react";
import {
  cn,
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "../../ui";

export interface FilterMenuProps {
  availableFileTypes: readonly string[];
  excludedFileTypes: ReadonlySet<string>;
  filterConnected: boolean;
  filterOrphaned: boolean;
  onToggleFileType?(fileType: string): void;
  onToggleConnected?(): void;
  onToggleOrphaned?(): void;
  onClearFilters?(): void;
}

export function FilterMenu(props: FilterMenuProps) {
  const { availableFileTypes, excludedFileTypes, filterConnected, filterOrphaned } = props;
  const active = excludedFileTypes.size > 0 || !filterConnected || !filterOrphaned;
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger
        title="Filter options"
        data-active={active}
        className={cn(
          "flex h-6 w-6 items-center justify-center rounded-md outline-none hover:bg-bg-secondary",
          active ? "text-[#d97706] dark:text-[#facc15]" : "text-text-secondary",
        )}
      >
        <Funnel className="h-3.5 w-3.5" aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="w-56">
        <DropdownMenuLabel>File Types</DropdownMenuLabel>
        <DropdownMenuCheckboxItem checked={excludedFileTypes.size === 0} disabled>
          All Files
        </DropdownMenuCheckboxItem>
        {availableFileTypes.map((fileType) => (
          <DropdownMenuCheckboxItem
            key={fileType}
            checked={!excludedFileTypes.has(fileType)}
            onCheckedChange={() => props.onToggleFileType?.(fileType)}
          >
            {fileType}
          </DropdownMenuCheckboxItem>
        ))}
        <DropdownMenuSeparator />
        <DropdownMenuLabel>Relationships</DropdownMenuLabel>
        <DropdownMenuCheckboxItem checked={filterConnected} onCheckedChange={() => props.onToggleConnected?.()}>
          With Relationships
        </DropdownMenuCheckboxItem>
        <DropdownMenuCheckboxItem checked={filterOrphaned} onCheckedChange={() => props.onToggleOrphaned?.()}>
          Orphaned Files
        </DropdownMenuCheckboxItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => props.onClearFilters?.()}>Clear Filters</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
