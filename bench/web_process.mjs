// The app's web process and a process's peak resident memory, for benchmarks that weigh what
// the page or the app holds: found by walking /proc from the app's pid, read from VmHWM, and
// started afresh with clear_refs. Linux only; measures and never changes what the process does.

import { readFileSync, readdirSync, writeFileSync } from "node:fs";

/** The text of /proc/<pid>/status. */
export const statusOf = (pid) => readFileSync(`/proc/${pid}/status`, "utf8");
/** One field's value in that text, "" when it has none. */
export const field = (status, name) => status.match(new RegExp(`^${name}:\\s+(.*)$`, "m"))?.[1] ?? "";

/** The WebKitWebProcess started (directly or through a sandbox helper) by the app. */
export function webProcessOf(appPid) {
  const parentOf = (pid) => Number(field(statusOf(pid), "PPid"));
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let status;
    try {
      status = statusOf(entry);
    } catch {
      continue;
    }
    if (field(status, "Name") !== "WebKitWebProces") continue;
    for (let pid = Number(entry); pid > 1; pid = parentOf(pid)) if (pid === appPid) return Number(entry);
  }
  throw new Error("no web process of the app");
}

const kilobytes = (pid, name) => Number(field(statusOf(pid), name).replace(/\s*kB$/, "")) * 1024;

/** The peak resident size in bytes since the process started or the peak was last reset. */
export const peakBytesOf = (pid) => kilobytes(pid, "VmHWM");

/** The same peak in whole MiB. */
export const peakMegabytesOf = (pid) => Math.round(peakBytesOf(pid) / 2 ** 20);

/** Starts the peak afresh from the present resident size. */
export const resetPeak = (pid) => writeFileSync(`/proc/${pid}/clear_refs`, "5");

/** The resident size in bytes now. */
export const residentBytesOf = (pid) => kilobytes(pid, "VmRSS");
