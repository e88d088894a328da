#!/usr/bin/env bash
# Benchmarks the map's frame times in the built application under Xvfb with a window
# manager and a D-Bus session, driven through WebKitWebDriver: panning 20,000 cards
# against 100, dragging a card among 5,000 against 100, the first draw of 5,000 cards,
# and the frames while 20,000 cards are refreshed when the window regains the focus.
# Three rounds back to back; then one line per case with the median of the rounds, the
# ratio to the 100-card map and PASS or OVER. Takes about five minutes on a quiet machine.
# Uses build/src/shell/corvanta unless CORVANTA_APP names another binary; BENCH_CASES
# (pan,drag,draw,focus) picks cases, the 100-card reference always runs; BENCH_PROFILE=1
# also prints where each gesture's frames spend their time.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Without a GPU, WebKit's accelerated compositing under Xvfb adds about 350 ms to every
# frame that repaints anything, whatever the page draws, and hides the page's own cost.
# BENCH_COMPOSITING=1 keeps it.
if [[ "${BENCH_COMPOSITING:-0}" != 1 ]]; then
  export WEBKIT_DISABLE_COMPOSITING_MODE=1
fi

bash "$repo/scripts/desktop-session.sh" node "$repo/bench/map_frames.mjs"
