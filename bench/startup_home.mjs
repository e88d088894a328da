// The data home both start-up scripts launch the app on: a fresh folder holding one project
// with a few cards, made through the native commands before the launch, as the app's first
// list shows it.

import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** A fresh home and data folders with one project of `cards` cards; `env` launches the app on it. */
export function startupDataHome(timeCommand, cards, extraEnv = {}) {
  const root = mkdtempSync(join(tmpdir(), "corvanta-startup-"));
  for (const dir of ["home/Downloads", "data", "config", "cache"]) mkdirSync(join(root, dir), { recursive: true });
  const env = {
    ...process.env,
    HOME: join(root, "home"),
    XDG_DATA_HOME: join(root, "data"),
    XDG_CONFIG_HOME: join(root, "config"),
    XDG_CACHE_HOME: join(root, "cache"),
    ...extraEnv,
  };
  const call = (name, args) => execFileSync(timeCommand, [name, JSON.stringify(args), "1"], { env });
  call("create_project", { payload: { name: "Start", description: null } });
  const nodes = [];
  for (let i = 0; i < cards; i++) {
    const path = join(root, "home", `note-${i}.txt`);
    writeFileSync(path, `note ${i}\n`);
    nodes.push({ path, posX: 80 + (i % 3) * 260, posY: 80 + Math.floor(i / 3) * 200 });
  }
  call("add_nodes", { payload: { projectId: 1, nodes } });
  return { root, env };
}
