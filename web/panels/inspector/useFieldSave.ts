// A field's delayed save with its status line for a component: "saving" from the edit,
// then "saved" or back to idle with the newest save's answer. The save itself is the
// caller's; this hook only times it and keeps the status.

import { useCallback, useState } from "react";
import { createDelayedSave, type RegisterPendingSave } from "./delayedSave";

export type SaveStatus = "idle" | "saving" | "saved";

export const STATUS_TEXT: Record<SaveStatus, string> = { idle: "", saving: "Saving...", saved: "Saved" };

export function useFieldSave(register: RegisterPendingSave) {
  const [status, setStatus] = useState<SaveStatus>("idle");
  const [delayed] = useState(() => createDelayedSave(register));
  const settled = useCallback((ok: boolean) => setStatus(ok ? "saved" : "idle"), []);

  const schedule = useCallback(
    (save: () => Promise<unknown>) => {
      setStatus("saving");
      delayed.schedule(save, settled);
    },
    [delayed, settled],
  );
  const sendNow = useCallback(
    (save: () => Promise<unknown>) => {
      setStatus("saving");
      delayed.sendNow(save, settled);
    },
    [delayed, settled],
  );
  return { status, setStatus, schedule, sendNow, waiting: delayed.waiting };
}
