#!/usr/bin/env bash
# Runs the end-to-end tests headless: the built application under Xvfb with a window
# manager and a D-Bus session, driven through WebKitWebDriver. Exits non-zero on failure.
# Uses build/src/shell/corvanta unless CORVANTA_APP names another binary.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CORVANTA_APP="${CORVANTA_APP:-$repo/build/src/shell/corvanta}"
if [[ ! -x "$CORVANTA_APP" ]]; then
  echo "[e2e] no application at $CORVANTA_APP: build it first" >&2
  exit 1
fi

cd "$repo/e2e"
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  # The driver client's optional browser downloads are not needed: WebKitWebDriver is Debian's.
  npm ci --ignore-scripts --no-audit --no-fund
fi

# A small GTK program that the drag-and-drop test drags files from.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -o "$work/drag-source" support/drag_source.cpp $(pkg-config --cflags --libs gtk+-3.0)
export CORVANTA_DRAG_SOURCE="$work/drag-source"

# openbox gives the window a manager (maximizing, focus); the tests need one.
xvfb-run -a -s "-screen 0 1600x1000x24" \
  dbus-run-session -- bash -c 'openbox >/dev/null 2>&1 & wm=$!; trap "kill $wm" EXIT; node --test --test-concurrency=1 tests/'
