#!/usr/bin/env bash
# Benchmarks a 1 GiB file read by the page (readFileBytes, in chunks) in the built
# application under Xvfb: the read's time, the peak resident memory of the main process
# and of the page's web process, and how long a trivial command waits meanwhile. One line
# per run. Uses build/src/shell/corvanta unless CORVANTA_APP names another binary;
# BENCH_RUNS (3) sets the number of runs, BENCH_MIB (1024) the size.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/desktop-session.sh" node "$repo/bench/file_read.mjs"
