#!/usr/bin/env bash
# Benchmarks the project file in the built application under Xvfb: with a 200-file, 50 MiB
# project, the page's export against the bundle command alone, the import against the
# export, and the web process's peak memory against the file's size. One line per run,
# then the medians with PASS or OVER. Uses build/src/shell/corvanta unless CORVANTA_APP
# names another binary; BENCH_RUNS (3) sets the number of runs.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/desktop-session.sh" node "$repo/bench/project_file.mjs"
