#!/usr/bin/env bash
# One traced launch of the app under Xvfb: the shell's and the page's start-up marks and the
# screen's changes, in ms from the launch. TRACE_COMPOSITING=1 traces with compositing on.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CORVANTA_E2E_COMPOSITING=1
bash "$repo/scripts/desktop-session.sh" node "$repo/bench/startup_trace.mjs"
