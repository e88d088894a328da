// The terms editor's chips and their delayed save: every change shows at once and is
// written 1000 ms after the last one. Opening or closing the dialog, or another change of
// the stored terms, shows the stored list again; a change still waiting when the dialog
// closes is written first, never dropped. A waiting change is also held in the page's
// pending saves, so quitting or relaunching writes it.

import { useCallback, useEffect, useRef, useState } from "react";
import { registerPendingSave } from "../../app/root/pendingSaves";
import { usePreferencesStore } from "../../app/stores/preferencesStore";
import { dedupeCaseInsensitive } from "../../app/text";
import { sameTerms } from "./terms";

export const TERMS_SAVE_DELAY_MS = 1000;

export type TermsSaveStatus = "idle" | "saving" | "saved";

interface Armed {
  terms: string[];
  timer: ReturnType<typeof setTimeout>;
  release: () => void;
}

export function useTermsEditor(open: boolean) {
  const stored = usePreferencesStore((state) => state.privilegeTerms);
  const [chips, setChips] = useState<string[]>(stored);
  const [status, setStatus] = useState<TermsSaveStatus>("idle");
  const armed = useRef<Armed | null>(null);
  // Only the newest change's answer may set the status.
  const generation = useRef(0);

  const disarm = useCallback(() => {
    const current = armed.current;
    if (!current) return null;
    clearTimeout(current.timer);
    current.release();
    armed.current = null;
    return current.terms;
  }, []);

  const write = useCallback((terms: string[], mine: number) => {
    const done = (ok: boolean) => {
      if (generation.current === mine) setStatus(ok ? "saved" : "idle");
    };
    return usePreferencesStore
      .getState()
      .setPrivilegeTerms(terms)
      .then(
        () => done(true),
        (error) => {
          console.error("[preferences] privilege terms not stored", error);
          done(false);
        },
      );
  }, []);

  /** Sends the waiting change now; the answer no longer sets the status. */
  const flush = useCallback(() => {
    const terms = disarm();
    if (!terms) return Promise.resolve();
    generation.current++;
    return write(terms, generation.current);
  }, [disarm, write]);

  const change = useCallback(
    (next: string[]) => {
      const terms = dedupeCaseInsensitive(next);
      setChips(terms);
      disarm();
      setStatus("saving");
      const mine = ++generation.current;
      const entry: Armed = {
        terms,
        timer: setTimeout(() => {
          if (armed.current !== entry) return;
          armed.current = null;
          entry.release();
          void write(terms, mine);
        }, TERMS_SAVE_DELAY_MS),
        release: () => undefined,
      };
      entry.release = registerPendingSave(() => (armed.current === entry ? flush() : Promise.resolve()));
      armed.current = entry;
    },
    [disarm, flush, write],
  );

  // Opening or closing: the waiting change is written, then the stored list shows.
  const lastOpen = useRef(open);
  useEffect(() => {
    if (lastOpen.current === open) return;
    lastOpen.current = open;
    void flush();
    generation.current++;
    setChips(usePreferencesStore.getState().privilegeTerms);
    setStatus("idle");
  }, [open, flush]);

  // Stored terms changed elsewhere (a reset): show them and drop the waiting change. The
  // editor's own save stores the list it shows, which changes nothing here.
  const chipsRef = useRef(chips);
  chipsRef.current = chips;
  useEffect(() => {
    if (sameTerms(stored, chipsRef.current)) return;
    disarm();
    generation.current++;
    setChips(stored);
    setStatus("idle");
  }, [stored, disarm]);

  // The page keeps the dialog mounted; should it go, the waiting change is still written.
  useEffect(() => () => void flush(), [flush]);

  return { chips, status, change };
}
