#!/usr/bin/env bash
# Benchmarks the map's frame times in the built application under Xvfb with a window
# manager and a D-Bus session, driven through WebKitWebDriver: panning 20,000 cards
# against 100, the first draw of 5,000 cards, dragging a card among 5,000. One line per
# case with the figure, the reference and PASS or OVER. Takes a few minutes.
# Uses build/src/shell/corvanta unless CORVANTA_APP names another binary; BENCH_CASES
# (pan,drag,draw) picks cases, the 100-card reference always runs.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CORVANTA_APP="${CORVANTA_APP:-$repo/build/src/shell/corvanta}"
if [[ ! -x "$CORVANTA_APP" ]]; then
  echo "[bench] no application at $CORVANTA_APP: build it first" >&2
  exit 1
fi

# Without a GPU, WebKit's accelerated compositing under Xvfb adds about 350 ms to every
# frame that repaints anything, whatever the page draws, and hides the page's own cost.
# BENCH_COMPOSITING=1 keeps it.
if [[ "${BENCH_COMPOSITING:-0}" != 1 ]]; then
  export WEBKIT_DISABLE_COMPOSITING_MODE=1
fi

cd "$repo/e2e"
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --ignore-scripts --no-audit --no-fund
fi

xvfb-run -a -s "-screen 0 1600x1000x24" \
  dbus-run-session -- bash -c 'openbox >/dev/null 2>&1 & wm=$!; trap "kill $wm" EXIT; node "$0"' "$repo/bench/map_frames.mjs"
