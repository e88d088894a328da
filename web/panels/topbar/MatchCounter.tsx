// What stands beside the search field: the search's status text and, while there are node
// matches, "n of m" with the two steps. It shows what it is given and calls back.

import { ChevronDown, ChevronUp } from "lucide-react";

export interface MatchCounterProps {
  searchStatusMessage?: string | null;
  currentMatchIndex?: number | null;
  totalMatches?: number | null;
  onPrevMatch?(): void;
  onNextMatch?(): void;
}

const STEP = "flex h-5 w-5 items-center justify-center rounded hover:bg-bg-tertiary hover:text-text-primary";

export function MatchCounter(props: MatchCounterProps) {
  const { searchStatusMessage, currentMatchIndex, totalMatches } = props;
  const counting = typeof totalMatches === "number" && totalMatches > 0;
  if (!searchStatusMessage && !counting) return null;
  return (
    <div
      data-testid="search-status"
      className="absolute left-full top-1/2 ml-3 flex -translate-y-1/2 items-center gap-1 whitespace-nowrap text-xs text-[#94a3b8]"
    >
      {searchStatusMessage ? <span>{searchStatusMessage}</span> : null}
      {counting ? (
        <>
          <span data-testid="search-counter">
            {currentMatchIndex ?? 1} of {totalMatches}
          </span>
          <button type="button" title="Previous match" className={STEP} onClick={() => props.onPrevMatch?.()}>
            <ChevronUp className="h-3.5 w-3.5" aria-hidden="true" />
          </button>
          <button type="button" title="Next match" className={STEP} onClick={() => props.onNextMatch?.()}>
            <ChevronDown className="h-3.5 w-3.5" aria-hidden="true" />
          </button>
        </>
      ) : null}
    </div>
  );
}
