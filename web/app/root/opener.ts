// Opening a file with its default application and showing it in the file manager.

import { invokePlugin } from "../bridge";

export function openPath(path: string): Promise<unknown> {
  return invokePlugin("opener", "open_path", { path });
}

export function revealItem(path: string): Promise<unknown> {
  return invokePlugin("opener", "reveal_item_in_dir", { path });
}
