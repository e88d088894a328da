#!/usr/bin/env bash
# Runs the end-to-end tests headless: the built application on a virtual desktop, driven
# through WebKitWebDriver. Exits non-zero on failure.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# A small GTK program that the drag-and-drop test drags files from.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -o "$work/drag-source" "$repo/e2e/support/drag_source.cpp" $(pkg-config --cflags --libs gtk+-3.0)
export CORVANTA_DRAG_SOURCE="$work/drag-source"

bash "$repo/scripts/desktop-session.sh" node --test --test-concurrency=1 tests/
