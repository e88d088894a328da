// The search help: the field prefixes, how the operators bind, and worked examples. It only
// shows the help's texts; it opens and closes as its owner says.

import type { ReactNode } from "react";
import { searchExamples, searchPrefixes } from "../../search";
import { Dialog, DialogContent, DialogHeader } from "../../ui";

export interface SearchHelpDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
}

const PRECEDENCE = ["Parentheses ()", "NOT / -", "AND", "OR"];

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section aria-label={title} className="flex flex-col gap-3">
      <h3 className="text-xs font-semibold uppercase tracking-wider text-text-secondary">{title}</h3>
      {children}
    </section>
  );
}

const CARD = "rounded-lg border border-border-color bg-bg-secondary p-3 dark:border-white/10 dark:bg-white/5";

export function SearchHelpDialog({ open, onOpenChange }: SearchHelpDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="w-[90vw] max-w-[72rem]">
        <DialogHeader
          title="Search Help"
          description="These queries filter projects or highlight nodes and relationships on the map."
        />
        <div className="flex max-h-[70vh] flex-col gap-6 overflow-y-auto pr-1">
          <Section title="Shortforms">
            <ul className="grid grid-cols-2 gap-2">
              {searchPrefixes.map((prefix) => (
                <li key={prefix.short + prefix.long} className={`${CARD} flex items-start gap-3`}>
                  <code className="shrink-0 font-mono text-sm text-accent-primary">{prefix.short}</code>
                  <div className="flex flex-col">
                    <code className="font-mono text-sm">{prefix.long}</code>
                    <span className="text-xs text-text-secondary">{prefix.desc}</span>
                  </div>
                </li>
              ))}
            </ul>
          </Section>
          <Section title="Precedence">
            <ul className="list-disc pl-5 text-sm">
              {PRECEDENCE.map((level) => (
                <li key={level}>{level}</li>
              ))}
            </ul>
            <p className="text-sm text-text-secondary">
              Examples: A OR B AND C → A OR (B AND C); use parentheses for clarity.
            </p>
          </Section>
          <Section title="Examples">
            <ul className="flex flex-col gap-2">
              {searchExamples.map((example) => (
                <li key={example.query} className={`${CARD} flex flex-col gap-1`}>
                  <code className="font-mono text-sm">{example.query}</code>
                  <span className="text-xs text-text-secondary">{example.description}</span>
                </li>
              ))}
            </ul>
            <p className="text-sm text-text-secondary">
              Default search (no prefix) matches filename, display name, notes, and tags. Only relationship/label tokens
              affect arrows.
            </p>
            <p className="text-sm text-text-secondary">Clear search via Escape or the X in the search box.</p>
          </Section>
        </div>
      </DialogContent>
    </Dialog>
  );
}
