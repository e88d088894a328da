// The root's start-up routine, run after the first render and again whenever the current
// project changes: preferences, the platform font, the project list (a damaged database
// is told to the user; the first run takes these from the reads begun before the render),
// the window's drop guards and the native file-drop subscriptions. It never lets the web
// view open a dropped file itself, and never leaves a subscription behind.

import { PAGE_EVENTS } from "@contract";
import { useEffect } from "react";
import { useLatest } from "../../ui";
import { listen, type Unlisten } from "../bridge";
import { reportDatabaseDamage } from "./damagedDatabase";
import { startReads, takeFirstReads } from "./firstReads";
import { startupMark } from "./startupMarks";
import type { Id } from "../types";

/** The drop event's payload as read: tolerant of a payload that lacks its keys. */
export interface NativeFileDrop {
  paths?: string[];
  position?: { x: number; y: number } | null;
}

function preventDefault(event: Event) {
  event.preventDefault();
}

export function useStartup(currentProjectId: Id | null, onFileDrop: (payload: NativeFileDrop) => void): void {
  const dropHandler = useLatest(onFileDrop);

  useEffect(() => {
    startupMark(`routine currentProjectId=${currentProjectId}`);
    // The first run takes the reads the page began before its first render.
    (takeFirstReads() ?? startReads()).projects.catch((error) => {
      console.error("[projects] initial load failed", error);
      void reportDatabaseDamage(error);
    });

    // The web view must never open a dropped file itself.
    window.addEventListener("dragover", preventDefault, true);
    window.addEventListener("drop", preventDefault, true);

    const subscriptions: Array<Promise<Unlisten | null>> = [
      listen<NativeFileDrop>(PAGE_EVENTS.fileDrop, (payload) => dropHandler.current(payload ?? {})),
      listen(PAGE_EVENTS.fileDropHover, (payload) => console.debug("[drag] native hover", payload)),
      listen(PAGE_EVENTS.fileDropCancelled, () => console.debug("[drag] native drag cancelled")),
    ].map((subscription) =>
      subscription.catch((error) => {
        console.error("[drag] could not subscribe to file drops", error);
        return null;
      }),
    );

    return () => {
      window.removeEventListener("dragover", preventDefault, true);
      window.removeEventListener("drop", preventDefault, true);
      // A subscription may still be on its way: release it once it is established.
      for (const subscription of subscriptions) void subscription.then((unlisten) => unlisten?.());
    };
  }, [currentProjectId, dropHandler]);
}
