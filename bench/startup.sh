#!/usr/bin/env bash
# Benchmarks start-up in the built application under Xvfb against a bare GTK window with one
# WebKitGTK view (bench/startup/bare_window.cpp, built beside the app): launch to the final
# picture on screen, and idle memory 30 s after the launch, with compositing off and on.
# Three runs of each, alternating; then the medians as ratios with PASS or OVER. Uses
# build/src/shell/corvanta unless CORVANTA_APP names another binary.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The benchmark sets the compositing mode of each launch itself.
export CORVANTA_E2E_COMPOSITING=1
bash "$repo/scripts/desktop-session.sh" node "$repo/bench/startup.mjs"
