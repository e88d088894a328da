#!/usr/bin/env bash
# Benchmarks a 500 MB file write from the page through the bytes channel in the built
# application under Xvfb: the write's time, the peak resident memory of the main process,
# and how long a trivial command waits while the write runs. One line per run.
# Uses build/src/shell/corvanta unless CORVANTA_APP names another binary; BENCH_RUNS (3)
# sets the number of runs, BENCH_MB (500) the size.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/desktop-session.sh" node "$repo/bench/bytes_write.mjs"
