#!/usr/bin/env bash
# Benchmarks a large command answer taken by the page, stage by stage, in the built
# application under Xvfb (see bench/shared_take.mjs). Uses build/src/shell/corvanta unless
# CORVANTA_APP names another binary; BENCH_RUNS (3) sets the number of runs.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# As in bench/project-file.sh: without a GPU, compositing holds the page in long frames.
if [[ "${BENCH_COMPOSITING:-0}" != 1 ]]; then
  export WEBKIT_DISABLE_COMPOSITING_MODE=1
fi
bash "$repo/scripts/desktop-session.sh" node "$repo/bench/shared_take.mjs"
