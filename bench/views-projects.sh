#!/usr/bin/env bash
# Benchmarks the generated views of a 10,000-entry folder (the page's share against the
# native command's, and a regeneration's renders) and a list of 1,000 projects (the longest
# frame while the sidebar opens and while switching) in the built application under Xvfb.
# Three rounds; then one line per case with the medians. Uses build/src/shell/corvanta
# unless CORVANTA_APP names another binary.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# As for the map's frames: without a GPU, accelerated compositing under Xvfb adds a fixed
# cost to every repainting frame that hides the page's own.
if [[ "${BENCH_COMPOSITING:-0}" != 1 ]]; then
  export WEBKIT_DISABLE_COMPOSITING_MODE=1
fi

bash "$repo/scripts/desktop-session.sh" node "$repo/bench/views_projects.mjs"
