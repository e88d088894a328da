// The root's subscriptions to the native menu's events: made once for the root's life, each
// running its action through the latest action table, so no event is lost to a renewal and
// no change of the node list costs a round trip to the native side.

import { MENU_EVENTS, type MenuItemId } from "@contract";
import { useEffect } from "react";
import { useLatest } from "../../ui";
import { listen, type Unlisten } from "../bridge";
import { MENU_ACTIONS } from "./menuActions";
import type { RootActions } from "./rootActions";

export function useMenuEvents(actions: RootActions): void {
  const latest = useLatest(actions);
  useEffect(() => {
    let released = false;
    const subscriptions: Promise<Unlisten | null>[] = (Object.keys(MENU_EVENTS) as MenuItemId[]).map((item) =>
      listen(MENU_EVENTS[item], () => {
        console.info(`[menu] ${item}`);
        latest.current[MENU_ACTIONS[item]].perform();
      }).catch((error) => {
        console.error(`[menu] could not subscribe to ${MENU_EVENTS[item]}`, error);
        return null;
      }),
    );
    return () => {
      if (released) return;
      released = true;
      // Each release waits for its subscription to be made.
      for (const subscription of subscriptions) void subscription.then((unlisten) => unlisten?.());
    };
  }, [latest]);
}
