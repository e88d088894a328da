#!/usr/bin/env bash
# Benchmarks the PNG export of a 5,000-card map in the built application under Xvfb with a
# window manager and a D-Bus session, driven through WebKitWebDriver: from the press on
# Export to the file written, the time the save dialog waits for its answer left out.
# Three runs back to back; prints each run, the median and PASS or OVER against 3.5 s, and
# the web process's peak memory during the export against the picture's raw pixels and
# against 1.2 GiB.
# Uses build/src/shell/corvanta unless CORVANTA_APP names another binary; BENCH_RUNS sets
# the number of runs (3). To check that two builds draw the same pixels, BENCH_WORK names a
# fixed folder for the cards' files (their folder is drawn on each card) and BENCH_KEEP a
# file to keep the last picture in.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# As for the frame benchmark: without a GPU, accelerated compositing under Xvfb adds its
# own cost to every repaint. BENCH_COMPOSITING=1 keeps it.
if [[ "${BENCH_COMPOSITING:-0}" != 1 ]]; then
  export WEBKIT_DISABLE_COMPOSITING_MODE=1
fi

bash "$repo/scripts/desktop-session.sh" node "$repo/bench/map_export.mjs"
