// The recently used relationship labels, kept in web storage across runs. Unreadable or
// full storage only loses the list; it never breaks the picker.

import { useCallback, useRef, useState } from "react";
import { readRecentLabels, RECENT_LABELS_LIMIT, withRecentLabel, writeRecentLabels } from "./model";

function pageStorage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function useRecentLabels(limit: number = RECENT_LABELS_LIMIT) {
  const [labels, setLabels] = useState<string[]>(() => readRecentLabels(pageStorage()));
  const current = useRef(labels);

  const addLabel = useCallback(
    (text: string) => {
      const next = withRecentLabel(current.current, text, limit);
      if (!next) return;
      current.current = next;
      setLabels(next);
      writeRecentLabels(pageStorage(), next);
    },
    [limit],
  );

  return { labels, addLabel };
}
