// The top bar's search field with its clear button, filter menu and match counter. It shows
// the text it is given and reports every change; the search itself is run by the root.

import { Search } from "lucide-react";
import type { KeyboardEvent } from "react";
import { Input } from "../../ui";
import { FilterMenu, type FilterMenuProps } from "./FilterMenu";
import { MatchCounter, type MatchCounterProps } from "./MatchCounter";

export const SEARCH_INPUT_ID = "search-input";

export interface SearchBoxProps extends FilterMenuProps, MatchCounterProps {
  searchValue: string;
  onSearchChange?(text: string): void;
  onSearchSubmit?(): void;
}

export function SearchBox(props: SearchBoxProps) {
  const { searchValue, onSearchChange, onSearchSubmit } = props;
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    onSearchSubmit?.();
  };
  return (
    <div className="relative w-80">
      <Search
        className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-text-secondary"
        aria-hidden="true"
      />
      <Input
        id={SEARCH_INPUT_ID}
        type="text"
        placeholder="Search"
        autoComplete="off"
        spellCheck={false}
        value={searchValue}
        onChange={(event) => onSearchChange?.(event.target.value)}
        onKeyDown={onKeyDown}
        className="h-9 bg-bg-tertiary pl-9 pr-16 dark:bg-bg-tertiary"
      />
      <div className="absolute right-2 top-1/2 flex -translate-y-1/2 items-center gap-1">
        {searchValue !== "" ? (
          <button
            type="button"
            aria-label="Clear search"
            onClick={() => onSearchChange?.("")}
            className="flex h-5 w-5 items-center justify-center rounded-full text-sm leading-none text-text-secondary hover:bg-bg-secondary hover:text-text-primary"
          >
            ×
          </button>
        ) : null}
        <FilterMenu {...props} />
      </div>
      <MatchCounter {...props} />
    </div>
  );
}
