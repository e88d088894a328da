// Answers the native side's request, made before the window closes, the app quits or it
// relaunches, to write every pending save now: the saves are flushed, and only once each
// has answered does the page tell the native side it may end. It never cancels a save and
// never answers before the saves are written.

import { PAGE_EVENTS } from "@contract";
import { useEffect } from "react";
import { listen, type Unlisten } from "../bridge";
import { commands } from "../commands";
import { flushPendingSaves } from "./pendingSaves";

/** Writes the pending saves, then tells the native side they are written. */
export async function flushBeforeExit(): Promise<void> {
  console.info("[saves] writing the pending saves before the app ends");
  await flushPendingSaves();
  await commands.pendingSavesFlushed();
}

export function useExitFlush(): void {
  useEffect(() => {
    const subscription: Promise<Unlisten | null> = listen(PAGE_EVENTS.flushPendingSaves, () => {
      flushBeforeExit().catch((error) => console.error("[saves] could not confirm the saves before exit", error));
    }).catch((error) => {
      console.error("[saves] could not subscribe to the exit flush", error);
      return null;
    });
    return () => void subscription.then((unlisten) => unlisten?.());
  }, []);
}
