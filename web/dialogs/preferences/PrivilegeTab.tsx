// The "Privilege Shield" tab: which fields are matched and the terms editor. The chips
// and their save belong to the dialog (see useTermsEditor); this tab draws them and turns
// Enter and the × buttons into new chip lists.

import { X } from "lucide-react";
import { useState, type KeyboardEvent } from "react";
import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { Textarea } from "../../ui";
import { PreferenceToggle } from "./PreferenceToggle";
import { addTypedTerms, removeTerm } from "./terms";
import { logUnstored } from "./unstored";
import type { TermsSaveStatus } from "./useTermsEditor";

export interface PrivilegeTabProps {
  chips: readonly string[];
  status: TermsSaveStatus;
  onChange(terms: string[]): void;
}

const STATUS_TEXT: Record<TermsSaveStatus, string> = { idle: "", saving: "Saving...", saved: "Saved" };

export function PrivilegeTab({ chips, status, onChange }: PrivilegeTabProps) {
  const matchPaths = usePreferencesStore((state) => state.privilegePathDefault);
  const matchTags = usePreferencesStore((state) => state.privilegeTagsDefault);
  const store = usePreferencesStore.getState;
  const [typed, setTyped] = useState("");

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter") return;
    // Enter adds, with or without Shift; it never breaks the line.
    event.preventDefault();
    const text = typed.trim();
    if (text === "") return;
    onChange(addTypedTerms(chips, text));
    setTyped("");
  };

  return (
    <div className="flex flex-col gap-3">
      <p className="text-sm text-text-secondary">Choose which fields are scanned for privileged/confidential markers.</p>
      <PreferenceToggle
        label="Match file paths"
        description="Flag nodes whose file path contains sensitive terms."
        checked={matchPaths}
        onChange={(value) => logUnstored(store().setPrivilegePathDefault(value))}
      />
      <PreferenceToggle
        label="Match tags"
        description="Flag nodes whose tags contain sensitive terms."
        checked={matchTags}
        onChange={(value) => logUnstored(store().setPrivilegeTagsDefault(value))}
      />
      <h3 className="text-sm font-semibold text-text-primary">Sensitive terms</h3>
      <p className="text-xs text-text-secondary">
        Terms matched against the selected fields above. Press Enter to add, click the chip × to remove.
      </p>
      <ul className="flex flex-wrap gap-2" aria-label="Sensitive terms">
        {chips.map((term) => (
          <li
            key={term}
            data-testid="privilege-term"
            className="inline-flex items-center gap-1 rounded-full bg-[rgb(254_243_199)] px-2.5 py-0.5 text-xs text-[rgb(120_53_15)] dark:bg-[rgba(251,191,36,0.15)] dark:text-[#fde68a]"
          >
            <span>{term}</span>
            <button
              type="button"
              aria-label={`Remove ${term}`}
              onClick={() => onChange(removeTerm(chips, term))}
              className="rounded-full p-0.5 hover:bg-black/10 dark:hover:bg-white/10"
            >
              <X className="h-3 w-3" aria-hidden="true" />
            </button>
          </li>
        ))}
      </ul>
      <Textarea
        data-testid="privilege-term-input"
        rows={2}
        placeholder="Add term and press Enter..."
        autoComplete="off"
        value={typed}
        onChange={(event) => setTyped(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <p data-testid="privilege-terms-status" className="h-4 text-xs text-text-secondary" aria-live="polite">
        {STATUS_TEXT[status]}
      </p>
      <div className="rounded-lg border border-border-color bg-bg-secondary p-3 text-xs text-text-secondary">
        Shields on the canvas and exports respect these settings. Disable both to suppress privilege highlighting.
      </div>
    </div>
  );
}
