#!/usr/bin/env bash
# Benchmarks the project file in the built application under Xvfb: with a 200-file, 50 MiB
# project, the bundle command's answer in the page, the page's export and its import, each
# against the same command run natively in the same run (build/time_command), and the web
# process's peak memory against the file's size. One line per run, then the medians as
# ratios with PASS or OVER and the machine's load. Uses build/src/shell/corvanta unless CORVANTA_APP
# names another binary; BENCH_RUNS (3) sets the number of runs.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# As for the map's benchmarks: without a GPU, accelerated compositing draws the busy
# overlay's backdrop blur with the software rasterizer, which here sometimes holds the page
# for over ten seconds in one frame. BENCH_COMPOSITING=1 keeps it.
if [[ "${BENCH_COMPOSITING:-0}" != 1 ]]; then
  export WEBKIT_DISABLE_COMPOSITING_MODE=1
fi

bash "$repo/scripts/desktop-session.sh" node "$repo/bench/project_file.mjs"
