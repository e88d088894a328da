#!/usr/bin/env bash
# Benchmarks the map's frame times in the built application under Xvfb with a window
# manager and a D-Bus session, driven through WebKitWebDriver: panning 20,000 cards
# against 100, the first draw of 5,000 cards, dragging a card among 5,000. One line per
# case with the figure, the reference and PASS or OVER. Takes a few minutes.
# Uses build/src/shell/corvanta unless CORVANTA_APP names another binary; BENCH_CASES
# (pan,drag,draw) picks cases, the 100-card reference always runs.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Without a GPU, WebKit's accelerated compositing under Xvfb adds about 350 ms to every
# frame that repaints anything, whatever the page draws, and hides the page's own cost.
# BENCH_COMPOSITING=1 keeps it.
if [[ "${BENCH_COMPOSITING:-0}" != 1 ]]; then
  export WEBKIT_DISABLE_COMPOSITING_MODE=1
fi

bash "$repo/scripts/desktop-session.sh" node "$repo/bench/map_frames.mjs"
